#include "check/drive_lookup.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace fs = std::filesystem;

namespace tollvane::check {

namespace {

bool HoldsSeparator(std::string_view name) {
    return name.find_first_of("\\/") != std::string_view::npos;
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

std::string FullName(std::string_view name, char bootDrive) {
    std::string rest(name);
    char drive = AsciiUpper(bootDrive);
    if (std::optional<char> letter = DriveLetterOf(name)) {
        drive = *letter;
        rest = std::string(name.substr(2));
    }
    if (rest.empty() || !IsPathSeparator(rest.front())) {
        rest.insert(0, 1, '\\');
    }
    return std::string(1, drive) + ":" + rest;
}

bool DriveLookups::Mapped(char letter) {
    if (letter < 'A' || letter > 'Z') {
        return false;
    }
    std::optional<bool>& mapped = mapped_[static_cast<std::size_t>(letter - 'A')];
    if (!mapped) {
        // A drive of the table whose link leads nowhere is no more present than one the table
        // lacks: the files on it cannot be looked at.
        mapped = DriveDirectory(letter).has_value();
    }
    return *mapped;
}

bool DriveLookups::Present(const std::string& os2Path, Wanted wanted) {
    std::unordered_map<std::string, bool>& known =
        wanted == Wanted::Directory ? directories_ : files_;
    if (const auto found = known.find(os2Path); found != known.end()) {
        return found->second;
    }
    const std::optional<std::string> host = ResolveHostPath(os2Path);
    const bool present = host && IsOfKind(*host, wanted);
    known.emplace(os2Path, present);
    return present;
}

Lookup DriveLookups::LookUp(std::string_view name, char bootDrive, Wanted wanted) {
    Lookup lookup;
    // The drive of the full name, known before the name is put together.
    lookup.drive = DriveLetterOf(name).value_or(AsciiUpper(bootDrive));
    if (!Mapped(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        if (unmappedNames_) {
            lookup.os2Path = FullName(name, bootDrive);
        }
        return lookup;
    }
    lookup.os2Path = FullName(name, bootDrive);
    lookup.presence = Present(lookup.os2Path, wanted) ? Presence::Found : Presence::Missing;
    return lookup;
}

Lookup DriveLookups::LookUpBaseDriver(std::string_view name, char bootDrive) {
    if (DriveLetterOf(name) || HoldsSeparator(name)) {
        return LookUp(name, bootDrive, Wanted::File);
    }
    Lookup lookup;
    lookup.os2Path = std::string(name);
    lookup.drive = AsciiUpper(bootDrive);
    if (!Mapped(lookup.drive)) {
        lookup.presence = Presence::Unmapped;
        return lookup;
    }
    for (const char* directory : {"\\OS2\\BOOT\\", "\\", "\\OS2\\"}) {
        Lookup place = LookUp(std::string(directory).append(name), bootDrive, Wanted::File);
        if (place.presence == Presence::Found) {
            return place;
        }
    }
    lookup.presence = Presence::Missing;
    return lookup;
}

}  // namespace tollvane::check
