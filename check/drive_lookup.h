#pragma once
// Where the system would find a file or a directory that a statement names, looked up on the
// mapped drives: names are matched without regard to case, a name without a drive lies on the
// boot drive, and a drive that the drive table does not map cannot be looked at.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/host_drives.h"

namespace tollvane::check {

enum class Presence {
    Found,         // there, and of the kind asked for
    Missing,       // not there, or a directory where a file is wanted (or the other way round)
    Unmapped,      // on a drive that the drive table does not map: nothing can be said
    Unsearchable,  // on a mapped drive, but the system refused to look (a directory on the way
                   // without search permission): nothing can be said either
};

enum class Wanted { File, Directory };

struct Lookup {
    Presence presence = Presence::Missing;
    std::string os2Path;  // the full name looked at, drive included ("C:\OS2\BOOT\X.SYS")
    char drive = 0;       // the drive looked at, in capitals
    std::string reason;   // Unsearchable: why, in the system's words
};

// The full OS/2 name of `name` as the system reads it at start-up, when the current directory
// is the boot drive's root: "X:\..." stays, "X:name" and "\name" and "name" are taken from the
// root of drive X or of `bootDrive`.
std::string FullName(std::string_view name, char bootDrive);

// The lookups of one check run: names are resolved as every path of the program is
// (ResolveHostPath), each drive through the drive table once while the run lasts, and each full
// name once: a CONFIG.SYS names the same few drives and files in many statements. The files are
// taken as they stand while the run lasts, so a run is short-lived, made afresh for each check.
class DriveLookups {
  public:
    // `unmappedNames`: whether a lookup on a drive that is not mapped gives the full name that
    // it would have looked for (else `os2Path` stays empty: only the drive is told).
    explicit DriveLookups(bool unmappedNames = true) : unmappedNames_(unmappedNames) {}

    // Looks `name` up as FullName gives it.
    Lookup LookUp(std::string_view name, char bootDrive, Wanted wanted);

    // A BASEDEV= driver: a name with a drive or a directory is looked up as it stands; a bare
    // name in \OS2\BOOT, then the root, then \OS2 of the boot drive, the first place that holds
    // it answering. `os2Path` is then where it was found, else the name as written.
    Lookup LookUpBaseDriver(std::string_view name, char bootDrive);

  private:
    struct Answer {
        Presence presence;
        std::string reason;
    };
    // Whether the full name `os2Path` on a mapped drive is there as `wanted`.
    const Answer& Present(const std::string& os2Path, Wanted wanted);
    // Present for a name whose entry stands in its folder under exactly its own name, answered
    // with one status of it: false, leaving `presence` as it is, for any other name, which is
    // then resolved whole as every path is.
    bool FoundAtExactName(const std::string& os2Path, Wanted wanted, Presence& presence);

    bool unmappedNames_;
    DriveTableScope drives_;
    std::unordered_map<std::string, Answer> files_;
    std::unordered_map<std::string, Answer> directories_;
    // The host folders of the names' folders ("C:\OS2\"), each resolved once.
    std::unordered_map<std::string, std::optional<std::string>> folders_;
};

}  // namespace tollvane::check
