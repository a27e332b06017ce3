#pragma once
// Reading a whole file, and replacing one so that it always holds either its old or its
// complete new text.

#include <optional>
#include <string>
#include <string_view>

namespace tollvane {

// The bytes of the file at `path`; an empty text when there is no such file; nullopt when it
// cannot be read (a directory, no permission, a read error).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `contents`: the new text goes into a new file in the same
// directory, is synced, takes the old file's permission bits and is renamed over the file; then
// the directory is synced. A file reached through symbolic links keeps them: the file they lead
// to is replaced. False when any step fails; the file then holds its old text and no new file
// is left behind.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tollvane
