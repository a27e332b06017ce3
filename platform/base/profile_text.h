#pragma once
// The text of a profile file: applications are sections ("[TOLV]"), each key a line
// "key=value".
//
// Reading: a key is the text before the line's first "=", without the blanks around it (blanks
// inside stay: "Enable Comments"); its value is everything after that "=", exactly. Keys and
// application names are compared exactly, case included. Lines that begin with ";" or "#",
// blank lines and lines that are neither a section nor a key are ignored. When a key stands
// more than once, its first line counts. A carriage return before a line feed belongs to the
// line end.
//
// Changing: every line stays as it was, byte for byte, except the lines of the key that is set;
// a new key goes after the last line of its application, a new application at the end of the
// file. New lines end as the file's lines end (CR LF or LF).

#include <optional>
#include <string>
#include <string_view>

namespace tollvane {

// False for a file that is no text profile (one holding NUL bytes, such as a binary profile):
// it has no keys, and it is never rewritten.
bool IsTextProfile(std::string_view text);

// The value of `key` under `application`, if the text holds it.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view application,
                                            std::string_view key);

// The text with `key` under `application` set to `value`. nullopt when the text is no text
// profile, or when the names or the value cannot be written so that they read back the same
// (an empty name, a line end or a NUL byte anywhere, a key with "=" in it or blanks around it,
// an application name with "]" in it or blanks around it).
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view application,
                                           std::string_view key, std::string_view value);

}  // namespace tollvane
