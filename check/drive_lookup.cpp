#include "check/drive_lookup.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace fs = std::filesystem;

namespace tollvane::check {

namespace {

bool HoldsSeparator(const std::string& name) {
    return name.find_first_of("\\/") != std::string::npos;
}

// Whether the host path is an entry of the wanted kind; a link counts as what it leads to.
bool IsOfKind(const std::string& host, Wanted wanted) {
    std::error_code ec;
    const fs::file_status status = fs::status(host, ec);
    if (ec) {
        return false;
    }
    return wanted == Wanted::Directory ? fs::is_directory(status) : fs::is_regular_file(status);
}

}  // namespace

std::string FullName(const std::string& name, char bootDrive) {
    std::string rest = name;
    char drive = AsciiUpper(bootDrive);
    if (std::optional<char> letter = DriveLetterOf(name)) {
        drive = *letter;
        rest = name.substr(2);
    }
    if (rest.empty() || !IsPathSeparator(rest.front())) {
        rest.insert(0, 1, '\\');
    }
    return std::string(1, drive) + ":" + rest;
}

Lookup LookUp(const std::string& name, char bootDrive, Wanted wanted) {
    Lookup lookup;
    lookup.os2Path = FullName(name, bootDrive);
    lookup.drive = lookup.os2Path.front();
    // A drive of the table whose link leads nowhere is no more present than one the table
    // lacks: the files on it cannot be looked at.
    if (!DriveDirectory(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        return lookup;
    }
    const std::optional<std::string> host = ResolveHostPath(lookup.os2Path);
    lookup.presence = host && IsOfKind(*host, wanted) ? Presence::Found : Presence::Missing;
    return lookup;
}

Lookup LookUpBaseDriver(const std::string& name, char bootDrive) {
    if (DriveLetterOf(name) || HoldsSeparator(name)) {
        return LookUp(name, bootDrive, Wanted::File);
    }
    Lookup lookup;
    lookup.os2Path = name;
    lookup.drive = AsciiUpper(bootDrive);
    if (!DriveDirectory(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        return lookup;
    }
    for (const char* directory : {"\\OS2\\BOOT\\", "\\", "\\OS2\\"}) {
        Lookup place = LookUp(directory + name, bootDrive, Wanted::File);
        if (place.presence == Presence::Found) {
            return place;
        }
    }
    lookup.presence = Presence::Missing;
    return lookup;
}

}  // namespace tollvane::check
