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
// cache lines are tested; nothing is copied. The places where the name's first character
// stands, in either case, are found a block at a time.
inline bool ContainsInCapitals(std::string_view text, std::string_view name) {
    if (name.empty()) {
        return true;
    }
    if (name.size() > text.size()) {
        return false;
    }
    const char upper = name[0];
    const char lower = AsciiLower(upper);
    const char* data = text.data();
    const std::size_t places = text.size() - name.size() + 1;  // where the name may begin
    auto next = [&](char c, std::size_t from) {
        const void* found = std::memchr(data + from, c, places - from);
        return found == nullptr ? places
                                : static_cast<std::size_t>(static_cast<const char*>(found) - data);
    };
    std::size_t nextUpper = next(upper, 0);
    std::size_t nextLower = lower == upper ? places : next(lower, 0);
    while (nextUpper < places || nextLower < places) {
        const std::size_t at = std::min(nextUpper, nextLower);
        if (EqualsIgnoringCase(text.substr(at, name.size()), name)) {
            return true;
        }
        if (at == nextUpper) {
            nextUpper = at + 1 < places ? next(upper, at + 1) : places;
        }
        if (at == nextLower) {
            nextLower = at + 1 < places ? next(lower, at + 1) : places;
        }
    }
    return false;
}

// The text in capitals, as the HPFS and cache lines are tested.
inline std::string InCapitals(std::string_view text) {
    return AsciiUpperText(text);
}

}  // namespace tollvane::engine
