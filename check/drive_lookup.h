#pragma once
// Where the system would find a file or a directory that a statement names, looked up on the
// mapped drives: names are matched without regard to case, a name without a drive lies on the
// boot drive, and a drive that the drive table does not map cannot be looked at.

#include <string>

namespace tollvane::check {

enum class Presence {
    Found,     // there, and of the kind asked for
    Missing,   // not there, or a directory where a file is wanted (or the other way round)
    Unmapped,  // on a drive that the drive table does not map: nothing can be said
};

enum class Wanted { File, Directory };

struct Lookup {
    Presence presence = Presence::Missing;
    std::string os2Path;  // the full name looked at, drive included ("C:\OS2\BOOT\X.SYS")
    char drive = 0;       // the drive looked at, in capitals
};

// The full OS/2 name of `name` as the system reads it at start-up, when the current directory
// is the boot drive's root: "X:\..." stays, "X:name" and "\name" and "name" are taken from the
// root of drive X or of `bootDrive`.
std::string FullName(const std::string& name, char bootDrive);

// Looks `name` up as FullName gives it.
Lookup LookUp(const std::string& name, char bootDrive, Wanted wanted);

// A BASEDEV= driver: a name with a drive or a directory is looked up as it stands; a bare name
// in \OS2\BOOT, then the root, then \OS2 of the boot drive, the first place that holds it
// answering. `os2Path` is then where it was found, else the name as written.
Lookup LookUpBaseDriver(const std::string& name, char bootDrive);

}  // namespace tollvane::check
