/*
 * One ordered list of candidate paths serves both the search and the failure text, so the two name
 * the same places.
 */
#include "app/help_place.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/start_up_files.h"
#include "platform/base/host_drives.h"

namespace {

constexpr const char* kLibraryName = "TOLV.HLP";

bool HasFile(const std::string& path) {
    const std::optional<std::string> host = tollvane::ResolveHostPath(path);
    std::error_code error;
    // A path that resolves to no host file counts as absent, and the error code keeps a failed
    // disk query from throwing.
    return host && std::filesystem::exists(*host, error);
}

}  // namespace

std::vector<std::string> HelpLibraryPlaces(const std::string& programDirectory) {
    std::vector<std::string> places;
    // The trailing separator leaves an empty last component, so the first parent_path() only
    // strips it: "/usr/local/bin/" gives "/usr/local/bin", and the second gives "/usr/local".
    const std::filesystem::path directory(programDirectory);
    if (!programDirectory.empty() && programDirectory.front() == '/' &&
        directory.parent_path().filename() == "bin") {
        places.push_back(
            (directory.parent_path().parent_path() / "share" / "tollvane" / kLibraryName).string());
    }
    // Added unconditionally, which keeps the list non-empty for places.back() in HelpLibraryPath.
    places.push_back(programDirectory + kLibraryName);
    return places;
}

std::string HelpLibraryPath(const std::string& programDirectory) {
    const std::vector<std::string> places = HelpLibraryPlaces(programDirectory);
    for (const std::string& place : places) {
        if (HasFile(place)) {
            return place;
        }
    }
    return places.back();
}

std::string HelpLookupDetail(const std::string& programDirectory) {
    std::string detail = "TOLV.HLP was looked for in:";
    for (const std::string& place : HelpLibraryPlaces(programDirectory)) {
        const std::string reason = WhyUnreadable(place);
        detail += "\n" + place + ": " + (reason.empty() ? "it is no help library" : reason);
    }
    return detail;
}
