#pragma once
// The host drives: OS/2 drive letters mapped to host directories through the prefix's drive
// table (prefix/dosdevices/c: -> ../drive_c, and so on).

#include <cstdint>
#include <optional>
#include <string>

namespace tollvane {

// The prefix directory: $TOLLVANE_PREFIX, else $XDG_DATA_HOME/tollvane, else
// ~/.local/share/tollvane. Read afresh on every call.
std::string PrefixDirectory();

// Creates the prefix on first use, that is when it has no drive table yet: drive_c holding the
// sample CONFIG.SYS and AUTOEXEC.BAT, dosdevices/c: linked to ../drive_c, and the settings file
// tollvane.ini (platform/base/prefix_settings.h). Existing files and links are never
// overwritten, a sample is not added beside a file of the same name in another case, and a
// prefix that has a drive table is left exactly as it is. The drive table appears whole or not
// at all. Failures are silent: the drives that could not be made are simply not there.
//
// Whoever starts the program calls this once. Nothing else creates the prefix: the functions
// below only read the drive table, so that a test or a script that points $TOLLVANE_PREFIX
// somewhere sees exactly the drives it laid out there.
void EnsurePrefix();

// The host path that `path` stands for, without touching the file system beyond looking:
// - "X:\dir\name": drive X's directory followed by the components, each matched without
//   regard to case against what exists (the exact name first, else the first in name order); a
//   missing component keeps its typed name, so that new files can be created. "\" and "/" both
//   separate; "." is skipped and ".." never climbs above the drive's root.
// - "X:name": relative to the working directory when that lies on drive X, else to X's root.
// - "\name": from the root of the current drive (see DosQueryCurrentDisk).
// - any other relative path: against the working directory, matched in the same way.
// - a path beginning with "/": a host path, used as it stands.
// nullopt for a drive that the table does not map (or whose link leads nowhere), for a drive
// part that is not a letter A to Z ("1:\CONFIG.SYS" is no host name), for a path that comes
// out longer than the system takes, and for an empty path.
std::optional<std::string> ResolveHostPath(const std::string& path);
// The same, with the reason for the user when there is no host path.
std::optional<std::string> ResolveHostPath(const std::string& path, std::string& whyNot);

// The OS/2 path of a host path that lies under a mapped drive ("C:\CONFIG.SYS"), if any; where
// drives nest, the innermost one.
std::optional<std::string> Os2PathForHost(const std::string& hostPath);

// Bit 0 for A: the drives that the table maps to existing directories.
std::uint32_t MappedDriveMap();

// While one lives, each drive's directory is looked up in the drive table once and then
// remembered, and so is each entry that a path's component was found to name in a directory
// (the exact name, or the one differing only in case): a start, a Save or an Undo, which
// resolve the two files' paths for every statement of every page and every name the boot check
// looks up, see the drive table and the directories on the way as they stood when first walked.
// A component that named nothing is looked for again at every walk. What is trusted is only
// which entry a name stands for, and only while the scope lasts (one start, one part of a Save):
// a file renamed or removed meanwhile is found by its new name once the scope has ended, and a
// change written meanwhile still checks, after taking its lock, that the name leads to the file
// it locked. Scopes may nest; all is looked up again once the outermost has ended.
class DriveTableScope {
  public:
    DriveTableScope();
    ~DriveTableScope();
    DriveTableScope(const DriveTableScope&) = delete;
    DriveTableScope& operator=(const DriveTableScope&) = delete;
};

}  // namespace tollvane
