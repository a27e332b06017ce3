#pragma once
// Blanks, as the configuration files and the profile know them: the space and the tab, and
// nothing else.

#include <string_view>

namespace tollvane {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// `text` without the blanks at its start and its end; blanks inside stay.
inline std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace tollvane
