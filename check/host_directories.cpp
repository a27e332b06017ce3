#include "check/host_directories.h"

#include <filesystem>
#include <system_error>

#include "platform/base/ascii_case.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace fs = std::filesystem;

namespace tollvane::check {

namespace {

// Whether `os2Path` is "X:" and a separator followed by plain names only: none empty (but the
// last, after a separator that ends a directory's name), none "." or "..". The others
// ("C:\OS2\..\X.SYS", "C:\OS2\\X.SYS") are left to ResolveHostPath, which knows where ".." stops.
bool PlainName(std::string_view os2Path) {
    if (os2Path.size() < 3 || os2Path[1] != ':' || !IsAsciiLetter(os2Path[0]) ||
        !IsPathSeparator(os2Path[2])) {
        return false;
    }
    std::size_t start = 3;
    for (std::size_t at = 3; at <= os2Path.size(); ++at) {
        if (at < os2Path.size() && !IsPathSeparator(os2Path[at])) {
            continue;
        }
        const std::string_view component = os2Path.substr(start, at - start);
        if ((component.empty() && at < os2Path.size()) || component == "." || component == "..") {
            return false;
        }
        start = at + 1;
    }
    return true;
}

}  // namespace

const std::optional<std::string>& HostDirectories::ResolveDrive(char letter) {
    if (letter < 'A' || letter > 'Z') {
        return noDrive_;
    }
    DriveRoot& drive = drives_[static_cast<std::size_t>(letter - 'A')];
    // A drive of the table whose link leads nowhere is no more present than one the table lacks:
    // the files on it cannot be looked at.
    drive.host = DriveDirectory(letter);
    drive.resolved = true;
    return drive.host;
}

std::optional<std::string> HostDirectories::HostPath(const std::string& os2Path) {
    if (!PlainName(os2Path)) {
        return ResolveHostPath(os2Path);
    }
    const std::size_t cut = os2Path.find_last_of("\\/");
    const std::optional<std::string> directory =
        Directory(std::string_view(os2Path).substr(0, cut + 1));
    const std::string_view entry = std::string_view(os2Path).substr(cut + 1);
    if (!directory || entry.empty()) {
        return directory;
    }
    return Entry(*directory, entry);
}

std::optional<std::string> HostDirectories::Directory(std::string_view os2Directory) {
    if (os2Directory.size() == 3) {
        return Drive(AsciiUpper(os2Directory[0]));  // "X:\"
    }
    std::string key(os2Directory);
    if (const auto known = directories_.find(key); known != directories_.end()) {
        return known->second;
    }
    // The directory it lies in, then its own entry there, as a walk down from the root finds it.
    const std::size_t cut = os2Directory.find_last_of("\\/", os2Directory.size() - 2);
    std::optional<std::string> host = Directory(os2Directory.substr(0, cut + 1));
    if (host) {
        host = Entry(*host, os2Directory.substr(cut + 1, os2Directory.size() - cut - 2));
    }
    directories_.emplace(std::move(key), host);
    return host;
}

std::optional<std::string> HostDirectories::Entry(const std::string& directory,
                                                  std::string_view entry) {
    // The entry of exactly that name, else the first one (in name order) that differs only in
    // case.
    std::string path = (fs::path(directory) / entry).string();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        return path;
    }
    auto listing = listings_.find(directory);
    if (listing == listings_.end()) {
        std::vector<std::string> names;
        for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        listing = listings_.emplace(directory, std::move(names)).first;
    }
    const std::string* first = nullptr;
    for (const std::string& name : listing->second) {
        if (EqualsIgnoringCase(name, entry) && (first == nullptr || name < *first)) {
            first = &name;
        }
    }
    if (first == nullptr) {
        return std::nullopt;
    }
    return (fs::path(directory) / *first).string();
}

}  // namespace tollvane::check
