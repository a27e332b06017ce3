/*
 * Arranges and checks the stored versions and file times that a scenario depends on.
 * SetHistoryBlocked swaps the state folder for a plain file and back by renaming, StampFile sets a
 * file's times, and CheckVersions compares the kinds of the listed versions with the expected
 * text. Each returns an empty text on success and leaves it to the caller to report a failure.
 */
#include "tests/scenario_runner/history_checks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "history/version_store.h"

namespace scenario {

namespace fs = std::filesystem;

std::string SetHistoryBlocked(const std::string& root, bool blocked) {
    const std::string folder = root + "/state/tollvane";
    const std::string aside = root + "/state/tollvane.aside";
    std::error_code ec;
    if (blocked) {
        if (fs::exists(folder, ec)) {
            // The folder must be out of the way before a file can take its name. An error of this
            // rename stays in ec until the check below.
            fs::rename(folder, aside, ec);
        }
        std::ofstream(folder) << "not a folder\n";
        if (ec || !fs::is_regular_file(folder, ec)) {
            return "cannot block " + folder;
        }
        return "";
    }
    fs::remove(folder, ec);
    // Nothing waits aside when there was no folder at the time of blocking; the name is then
    // simply left free.
    if (fs::exists(aside, ec)) {
        fs::rename(aside, folder, ec);
    }
    return ec ? "cannot open " + folder + ": " + ec.message() : "";
}

std::string StampFile(const Sandbox& sandbox, const std::string& path, const ClockTime& when) {
    std::string error;
    const std::optional<std::string> host = sandbox.HostPath(path, &error);
    if (!host) {
        return error;
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is 124 and 2. The -1 for
    // tm_isdst lets mktime work out whether summer time holds on that date.
    local.tm_year = when.year - 1900;
    local.tm_mon = when.month - 1;
    local.tm_mday = when.day;
    local.tm_hour = when.hours;
    local.tm_min = when.minutes;
    local.tm_sec = when.seconds;
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    if (::utimensat(AT_FDCWD, host->c_str(), times, 0) != 0) {
        return "cannot set the time of " + path;
    }
    return "";
}

std::string CheckVersions(const Sandbox& sandbox, const std::string& path,
                          const std::string& kinds) {
    std::string error;
    const std::optional<std::string> host = sandbox.HostPath(path, &error);
    if (!host) {
        return error;
    }
    const std::optional<std::string> file = tollvane::history::HostFileOf(*host);
    std::string shown;
    for (const tollvane::history::Version& version :
         tollvane::history::ListVersions(file.value_or(*host))) {
        // No versions leave the text empty, which is what an empty kinds asks for.
        shown += (shown.empty() ? "" : "|") + tollvane::history::KindText(version.kind);
    }
    if (shown != kinds) {
        return "the versions of " + path + " are \"" + shown + "\", not \"" + kinds + "\"";
    }
    return "";
}

}  // namespace scenario
