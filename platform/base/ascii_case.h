#pragma once
// Case of ASCII letters only. OS/2 drive letters, file names and wildcards ignore the case of
// "A" to "Z" and nothing else; the C library's tolower and isalpha follow the locale that the
// desktop program sets up, which in a single-byte locale would also fold bytes from 0x80 on
// ("\xC4" and "\xE4" in Latin-1) and take them for letters. These never do: every byte outside
// "A" to "Z" and "a" to "z" stands for itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace tollvane {

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal when the texts differ at most in the case of ASCII letters.
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// `text` with its ASCII letters in capitals.
inline std::string AsciiUpperText(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = AsciiUpper(c);
    }
    return result;
}

}  // namespace tollvane
