#pragma once
// The host paths of the full names that one check looks for, found as ResolveHostPath finds
// them (the drive table, then each component matched without regard to case), but each drive
// and each directory only once: the names of a CONFIG.SYS lie in a few directories, and finding
// the directory anew for each name would read the drive table and every directory above it
// again for each of them.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tollvane::check {

class HostDirectories {
  public:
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

    // The host path of the full name `os2Path` ("C:\OS2\BOOT\X.SYS", as FullName gives it), or
    // none when its drive is not mapped or it is found not to be there on the way. Whether it
    // is there, and as what, is told by what the path leads to.
    std::optional<std::string> HostPath(const std::string& os2Path);

  private:
    struct DriveRoot {
        bool resolved = false;
        std::optional<std::string> host;
    };

    // Reads the drive table's entry for `letter`, the first time the drive is asked for.
    const std::optional<std::string>& ResolveDrive(char letter);
    // The host path of the directory `os2Directory`, which ends in a separator ("C:\OS2\").
    std::optional<std::string> Directory(std::string_view os2Directory);
    // The host path of the entry of the host directory `directory` that `entry` stands for.
    std::optional<std::string> Entry(const std::string& directory, std::string_view entry);

    std::array<DriveRoot, 26> drives_{};
    std::optional<std::string> noDrive_;
    std::unordered_map<std::string, std::optional<std::string>> directories_;
    // The names in host directories in which a name was not found as written.
    std::unordered_map<std::string, std::vector<std::string>> listings_;
};

}  // namespace tollvane::check
