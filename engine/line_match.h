#pragma once
// How the engine recognises a statement: a line begins with a key when its first characters,
// as many as the key has, equal the key, letters compared without regard to case. Only the
// start of a line is tested; nothing before it is skipped. Letter case concerns the ASCII
// letters only.

#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"

namespace tollvane::engine {

using tollvane::AsciiUpper;

inline bool BeginsWithKey(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (AsciiUpper(line[i]) != AsciiUpper(key[i])) {
            return false;
        }
    }
    return true;
}

inline std::string InCapitals(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = AsciiUpper(c);
    }
    return result;
}

}  // namespace tollvane::engine
