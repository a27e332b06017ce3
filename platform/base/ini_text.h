#pragma once
// The one INI text format of the program's own files: the profile (TOLV.INI) and the prefix
// settings (prefix/tollvane.ini).
//
// Lines end as in every text file of the program (platform/base/text_lines.h). A line
// "[name]" begins a section (an application of the profile), its name without the blanks
// around it; a line "key=value" is a key: the key is the text before the line's first "=",
// without the blanks around it (blanks inside stay: "Enable Comments"), and its value is
// everything after that "=", exactly as it stands. Lines that begin with ";" or "#", blank lines
// and lines that are neither a section nor a key are ignored; so is a byte order mark before the
// first line. When a key stands more than once in a section, its first line counts. A text that
// holds a NUL byte (a binary profile) is no INI text: it has no keys and is never rewritten.
//
// What a value means is the file's own: the profile takes it exactly; the prefix settings read a
// drive letter or a number from it (platform/base/prefix_settings.h).
//
// Changing: every line stays as it was, byte for byte, except the lines of the key that is set;
// a new key goes after the last key of the first section of its name (or right after that
// section's line), a new section at the end of the text. New lines end as the text's lines end
// (CR LF or LF), and a last line without a whole line end gets one before a line is added
// after it.

#include <optional>
#include <string>
#include <string_view>

namespace tollvane {

bool IsIniText(std::string_view text);

// How the names of sections and keys are compared.
enum class IniNames {
    Exact,         // the profile: case included
    IgnoringCase,  // the prefix settings: ASCII letters in either case
};

// The value of `key` in `section`, if the text holds it.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key, IniNames names = IniNames::Exact);

// The text with `key` in `section` set to `value` (names compared exactly). nullopt when the
// text is no INI text, or when the names or the value cannot be written so that they read back
// the same (an empty name, a line end or a NUL byte anywhere, a key with "=" in it, blanks
// around it or a first character that would make it a section or a comment, a section name
// with "]" in it or blanks around it).
std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

}  // namespace tollvane
