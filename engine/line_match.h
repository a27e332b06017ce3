#pragma once
// How the engine recognises a statement: a line begins with a key when its first characters,
// as many as the key has, equal the key, letters compared without regard to case. Only the
// start of a line is tested; nothing before it is skipped. Letter case concerns the ASCII
// letters only.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"

namespace tollvane::engine {

inline bool BeginsWithKey(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && EqualsIgnoringCase(line.substr(0, key.size()), key);
}

// A text's first eight characters in one word (the first in its lowest byte), the ASCII letters
// among them in capitals, zero after the end of a shorter text. A line begins with a key only
// where its head, at the key's places (HeadMask of the key's size), equals the key's head: a
// line is told from a key in one comparison, before the key is tested whole.
inline std::uint64_t HeadInCapitals(std::string_view text) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data(), std::min<std::size_t>(text.size(), 8));
    if constexpr (std::endian::native == std::endian::big) {
        bytes = __builtin_bswap64(bytes);
    }
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t seven = bytes & ~kHigh;  // no carry into the next byte
    const std::uint64_t fromA = (seven + kOnes * (0x80 - 'a')) & kHigh;        // >= 'a'
    const std::uint64_t beyondZ = (seven + kOnes * (0x80 - 'z' - 1)) & kHigh;  // > 'z'
    const std::uint64_t small = fromA & ~beyondZ & ~bytes;  // 'a' to 'z', below 0x80
    return bytes - (small >> 2);                            // 0x80 >> 2: 'a' - 'A'
}

// The bits of a head that the first `count` characters fill.
constexpr std::uint64_t HeadMask(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// Whether `line`, whose head is `lineHead`, begins with `key`, whose head is `keyHead`.
inline bool BeginsWithKey(std::string_view line, std::uint64_t lineHead, std::string_view key,
                          std::uint64_t keyHead) {
    return (lineHead & HeadMask(key.size())) == keyHead && BeginsWithKey(line, key);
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
