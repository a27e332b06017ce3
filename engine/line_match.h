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

// A word of eight characters with each one's lowest bit, and each one's highest.
inline constexpr std::uint64_t kEachOne = 0x0101010101010101ULL;
inline constexpr std::uint64_t kEachHigh = 0x8080808080808080ULL;

// The eight characters of `bytes` (the first in its lowest byte), the ASCII letters among them
// in capitals.
inline std::uint64_t WordInCapitals(std::uint64_t bytes) {
    const std::uint64_t seven = bytes & ~kEachHigh;  // no carry into the next byte
    const std::uint64_t fromA = (seven + kEachOne * (0x80 - 'a')) & kEachHigh;        // >= 'a'
    const std::uint64_t beyondZ = (seven + kEachOne * (0x80 - 'z' - 1)) & kEachHigh;  // > 'z'
    const std::uint64_t small = fromA & ~beyondZ & ~bytes;  // 'a' to 'z', below 0x80
    return bytes - (small >> 2);                            // 0x80 >> 2: 'a' - 'A'
}

// The `count` bytes (at most eight) from `at` in one word, the first in the lowest byte, zero
// after them.
inline std::uint64_t WordAt(const char* at, std::size_t count = 8) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, std::min<std::size_t>(count, 8));
    if constexpr (std::endian::native == std::endian::big) {
        bytes = __builtin_bswap64(bytes);
    }
    return bytes;
}

// A text's first eight characters in one word (the first in its lowest byte), the ASCII letters
// among them in capitals, zero after the end of a shorter text. A line begins with a key only
// where its head, at the key's places (HeadMask of the key's size), equals the key's head: a
// line is told from a key in one comparison, before the key is tested whole.
inline std::uint64_t HeadInCapitals(std::string_view text) {
    return WordInCapitals(WordAt(text.data(), text.size()));
}

// The bits of a head that the first `count` characters fill.
constexpr std::uint64_t HeadMask(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// The head of the `length` bytes at `data + start` in a text of `size` bytes: read as one word
// where eight bytes lie within the text.
inline std::uint64_t HeadAt(const char* data, std::size_t start, std::size_t length,
                            std::size_t size) {
    if (start + 8 > size) {
        return HeadInCapitals(std::string_view(data + start, length));
    }
    return WordInCapitals(WordAt(data + start) & HeadMask(length));
}

// The first of the `count` heads from `from` on that equals `wanted` at the places of `mask`,
// or `count`: four heads are compared at a time.
inline std::size_t NextHeadFrom(const std::uint64_t* heads, std::size_t count, std::size_t from,
                                std::uint64_t mask, std::uint64_t wanted) {
    std::size_t i = from;
    for (; i + 4 <= count; i += 4) {
        const bool any = ((heads[i] & mask) == wanted) | ((heads[i + 1] & mask) == wanted) |
                         ((heads[i + 2] & mask) == wanted) | ((heads[i + 3] & mask) == wanted);
        if (any) {
            break;
        }
    }
    for (; i < count; ++i) {
        if ((heads[i] & mask) == wanted) {
            return i;
        }
    }
    return count;
}

// Whether `text`, read in capitals, contains `name` (written in capitals), as the HPFS and
// cache lines are tested; nothing is copied. The places where the name's first character may
// stand are found eight bytes at a time: a byte with the case bit set equals that character
// with the case bit set (for a letter, the letter in either case; for anything else, at most
// one more character, which the test of the whole name then tells apart).
inline bool ContainsInCapitals(std::string_view text, std::string_view name) {
    if (name.empty()) {
        return true;
    }
    if (name.size() > text.size()) {
        return false;
    }
    constexpr std::uint64_t kCaseBits = kEachOne * 0x20;
    const std::uint64_t wanted = kEachOne * (static_cast<unsigned char>(name[0]) | 0x20U);
    const char* data = text.data();
    const std::size_t places = text.size() - name.size() + 1;  // where the name may begin
    auto matches = [&](std::size_t at) {
        return EqualsIgnoringCase(std::string_view(data + at, name.size()), name);
    };
    std::size_t at = 0;
    for (; at + 8 <= places; at += 8) {
        const std::uint64_t differ = (WordAt(data + at) | kCaseBits) ^ wanted;
        // The bytes that equal the character come out as zero, and get their high bit set here;
        // a byte right above such a byte may get it too, which the test of the whole name then
        // tells apart.
        std::uint64_t same = (differ - kEachOne) & ~differ & kEachHigh;
        while (same != 0) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(same)) / 8;
            if (matches(place)) {
                return true;
            }
            same &= same - 1;
        }
    }
    for (; at < places; ++at) {
        if ((static_cast<unsigned char>(data[at]) | 0x20U) == (wanted & 0xff) && matches(at)) {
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
