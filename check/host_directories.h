#pragma once
// The host paths of the full names that one check looks for, found as ResolveHostPath finds
// them (the drive table, then each component matched without regard to case), but each drive
// and each directory only once: the names of a CONFIG.SYS lie in a few directories, and finding
// the directory anew for each name would read the drive table and every directory above it
// again for each of them.
//
// What a directory holds is also kept from one check to the next, for as long as the directory's
// status (device, inode, modification and status-change times) stays the same: adding, removing
// or renaming an entry changes its modification time, and so does replacing a file by a
// directory of the same name. A directory changed too shortly before it was looked at could
// change again within the same tick of the file system's clock without its times showing it;
// what it holds is then looked at anew by the next check. An entry that is a link is followed
// anew by every check, as what it leads to may change without its directory changing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tollvane::check {

// What an entry was found to be when its directory was looked at: Unknown for a link (what it
// leads to is asked of the file system each time) and for a path found another way.
enum class EntryKind : std::uint8_t { Unknown, File, Directory, Other };

class HostDirectories {
  public:
    HostDirectories();

    // The host directory of drive `letter` (in capitals), when the drive table maps it to an
    // existing directory. Asked for each name of a file, most often for a drive already known.
    const std::optional<std::string>& Drive(char letter) {
        if (letter >= 'A' && letter <= 'Z') {
            const DriveRoot& drive = drives_[static_cast<std::size_t>(letter - 'A')];
            if (drive.resolved) {
                return drive.host;
            }
        }
        return ResolveDrive(letter);
    }

    // Whether every drive that `earlier` resolved resolves to the same host directory here.
    bool SameDrivesAs(const HostDirectories& earlier);

    // The host path of the full name `os2Path` ("C:\OS2\BOOT\X.SYS", as FullName gives it), or
    // none when its drive is not mapped or it is found not to be there on the way. Whether it
    // is there, and as what, is told by what the path leads to; `kind`, when given, is set to
    // what the entry was found to be (Unknown when that must be asked of the path).
    std::optional<std::string> HostPath(const std::string& os2Path, EntryKind* kind = nullptr);

  private:
    struct DriveRoot {
        bool resolved = false;
        std::optional<std::string> host;
    };

    // Reads the drive table's entry for `letter`, the first time the drive is asked for.
    const std::optional<std::string>& ResolveDrive(char letter);
    // The host path of the directory `os2Directory`, which ends in a separator ("C:\OS2\").
    std::optional<std::string> Directory(std::string_view os2Directory);
    // The host path of the entry of the host directory `directory` that `entry` stands for,
    // and what it is (`kind`, when given).
    std::optional<std::string> Entry(const std::string& directory, std::string_view entry,
                                     EntryKind* kind = nullptr);

    std::array<DriveRoot, 26> drives_{};
    std::optional<std::string> noDrive_;
    std::unordered_map<std::string, std::optional<std::string>> directories_;
    // This check's number: a kept directory is looked at again once in each check.
    std::uint64_t run_;
};

}  // namespace tollvane::check
