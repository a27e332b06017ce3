#pragma once
// The text of the program's windows is bytes in code page 850, the OS/2 code page of the files
// that it edits. The desktop shows Unicode: these turn the one into the other and back, one
// byte for one character, so that a statement shown and typed back is the same bytes.

#include <optional>
#include <string>

#include <QString>

namespace tollvane {

// Every byte is a character of code page 850, so decoding never fails.
QString FromCp850(const std::string& bytes);

// nullopt when the text holds a character that code page 850 cannot hold.
std::optional<std::string> ToCp850(const QString& text);

// True when every character of `text` has a byte in code page 850.
bool FitsCp850(const QString& text);

}  // namespace tollvane
