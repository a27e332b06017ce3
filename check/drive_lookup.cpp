#include "check/drive_lookup.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace tollvane::check {

namespace {

bool HoldsSeparator(std::string_view name) {
    return name.find_first_of("\\/") != std::string_view::npos;
}

// The drive that `name` lies on: its own, else the boot drive; in capitals. Asked for every name
// of a large file, most often on a drive that is not mapped, before anything else is done.
char DriveOf(std::string_view name, char bootDrive) {
    const bool ownDrive = name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0]);
    return AsciiUpper(ownDrive ? name[0] : bootDrive);
}

// Whether the host path is an entry of the wanted kind; a link counts as what it leads to. A
// name that the system would not look at (EACCES, and any error but there being no such entry)
// is told apart from one that is not there.
Presence KindAt(const std::string& host, Wanted wanted, std::string& reason) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return Presence::Missing;
        }
        reason = std::strerror(errno);
        return Presence::Unsearchable;
    }
    const bool kind = wanted == Wanted::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    return kind ? Presence::Found : Presence::Missing;
}

// Where the last component of the full name `os2Path` ("X:\dir\name") begins, or npos when
// it has none that names an entry ("X:\", a name ending in a separator, "." or "..").
std::size_t LastComponent(const std::string& os2Path) {
    const std::size_t separator = os2Path.find_last_of("\\/");
    if (separator == std::string::npos || separator + 1 >= os2Path.size()) {
        return std::string::npos;
    }
    const std::string_view last = std::string_view(os2Path).substr(separator + 1);
    return last == "." || last == ".." ? std::string::npos : separator + 1;
}

}  // namespace

std::string FullName(std::string_view name, char bootDrive) {
    char drive = AsciiUpper(bootDrive);
    if (std::optional<char> letter = DriveLetterOf(name)) {
        drive = *letter;
        name.remove_prefix(2);
    }
    // Put together in one piece: a large CONFIG.SYS has tens of thousands of names.
    std::string full;
    full.reserve(name.size() + 3);
    full += drive;
    full += ':';
    if (name.empty() || !IsPathSeparator(name.front())) {
        full += '\\';
    }
    full += name;
    return full;
}

const DriveLookups::Answer& DriveLookups::Present(const std::string& os2Path, Wanted wanted) {
    std::unordered_map<std::string, Answer>& known =
        wanted == Wanted::Directory ? directories_ : files_;
    if (const auto found = known.find(os2Path); found != known.end()) {
        return found->second;
    }
    Answer answer{Presence::Missing, {}};
    if (!FoundAtExactName(os2Path, wanted, answer.presence)) {
        if (const std::optional<std::string> host = ResolveHostPath(os2Path)) {
            answer.presence = KindAt(*host, wanted, answer.reason);
        }
    }
    return known.emplace(os2Path, std::move(answer)).first->second;
}

bool DriveLookups::FoundAtExactName(const std::string& os2Path, Wanted wanted, Presence& presence) {
    const std::size_t last = LastComponent(os2Path);
    if (last == std::string::npos) {
        return false;
    }
    const std::string parent = os2Path.substr(0, last);
    auto found = folders_.find(parent);
    if (found == folders_.end()) {
        found = folders_.emplace(parent, ResolveHostPath(parent)).first;
    }
    if (!found->second) {
        return false;
    }
    std::string host = *found->second;
    if (!host.empty() && host.back() != '/') {
        host += '/';
    }
    host.append(os2Path, last);
    if (host.size() >= static_cast<std::size_t>(PATH_MAX)) {
        return false;  // too long for the system: told as the whole name's resolution tells it
    }
    // An entry of exactly that name is the one the name's resolution takes; the status of what
    // it leads to then answers both whether it is there and whether it is of the wanted kind.
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        return false;  // not there under that name: another case, a link leading nowhere, ...
    }
    const bool kind = wanted == Wanted::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    presence = kind ? Presence::Found : Presence::Missing;
    return true;
}

Lookup DriveLookups::LookUp(std::string_view name, char bootDrive, Wanted wanted) {
    Lookup lookup;
    // The drive of the full name, known before the name is put together.
    lookup.drive = DriveOf(name, bootDrive);
    if (!DriveDirectory(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        if (unmappedNames_) {
            lookup.os2Path = FullName(name, bootDrive);
        }
        return lookup;
    }
    lookup.os2Path = FullName(name, bootDrive);
    const Answer& answer = Present(lookup.os2Path, wanted);
    lookup.presence = answer.presence;
    lookup.reason = answer.reason;
    return lookup;
}

Lookup DriveLookups::LookUpBaseDriver(std::string_view name, char bootDrive) {
    if (DriveLetterOf(name) || HoldsSeparator(name)) {
        return LookUp(name, bootDrive, Wanted::File);
    }
    Lookup lookup;
    lookup.os2Path = std::string(name);
    lookup.drive = AsciiUpper(bootDrive);
    if (!DriveDirectory(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        return lookup;
    }
    for (const char* directory : {"\\OS2\\BOOT\\", "\\", "\\OS2\\"}) {
        Lookup place = LookUp(std::string(directory).append(name), bootDrive, Wanted::File);
        if (place.presence == Presence::Found || place.presence == Presence::Unsearchable) {
            return place;  // found, or a place that could hold it cannot be looked at
        }
    }
    lookup.presence = Presence::Missing;
    return lookup;
}

}  // namespace tollvane::check
