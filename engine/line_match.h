#pragma once
// How the engine recognises a statement: a line begins with a key when its first characters,
// as many as the key has, equal the key, letters compared without regard to case. Only the
// start of a line is tested; nothing before it is skipped. Letter case concerns the ASCII
// letters only.

#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"

namespace tollvane::engine {

inline bool BeginsWithKey(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && EqualsIgnoringCase(line.substr(0, key.size()), key);
}

// Whether `text`, read in capitals, contains `name` (written in capitals), as the HPFS and
// cache lines are tested; nothing is copied.
inline bool ContainsInCapitals(std::string_view text, std::string_view name) {
    if (name.empty()) {
        return true;
    }
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        if (AsciiUpper(text[at]) == name[0] &&
            EqualsIgnoringCase(text.substr(at, name.size()), name)) {
            return true;
        }
    }
    return false;
}

// The text in capitals, as the HPFS and cache lines are tested.
inline std::string InCapitals(std::string_view text) {
    return AsciiUpperText(text);
}

}  // namespace tollvane::engine
