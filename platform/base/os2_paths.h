#pragma once
// Pieces of the host drives that the base services share: separators, drive letters and the
// directory that a drive stands for.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"

namespace tollvane {

// "\" and "/" both separate the components of an OS/2 path.
inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// The drive letter, in capitals, of a path that begins with "X:".
std::optional<char> DriveLetterOf(std::string_view path);

// True for a path that the host takes as it stands: one that begins with "/".
inline bool IsHostPath(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

// The host directory of drive `letter` (either case): the target of its entry in the drive
// table, with every symbolic link resolved. nullopt when the table has no entry for it or the
// entry does not lead to a directory.
std::optional<std::string> DriveDirectory(char letter);

// The current drive, in capitals: the drive that holds the working directory, else the boot
// drive.
char CurrentDriveLetter();

// Splits `path` after its last separator (or after "X:" when it has none): the directory part,
// separator included, and the last component. Host paths split at "/" only.
struct PathSplit {
    std::string directory;
    std::string name;
};
PathSplit SplitLastComponent(const std::string& path);

}  // namespace tollvane
