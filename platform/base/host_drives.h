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

// Creates the prefix on first use: dosdevices/c: linked to ../drive_c, and drive_c holding the
// sample CONFIG.SYS and AUTOEXEC.BAT. Existing files and links are never overwritten.
void EnsurePrefix();

// The host path that `path` stands for: "X:\dir\name" through the drive table, each component
// matched without regard to case (a missing component keeps its typed name); a relative path
// against the working directory; a path beginning with "/" as it stands. nullopt for a drive
// that the table does not map.
std::optional<std::string> ResolveHostPath(const std::string& path);

// The OS/2 path of a host path that lies under a mapped drive ("C:\CONFIG.SYS"), if any.
std::optional<std::string> Os2PathForHost(const std::string& hostPath);

// Bit 0 for A: the drives that the table maps.
std::uint32_t MappedDriveMap();

}  // namespace tollvane
