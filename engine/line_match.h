#pragma once
// How the engine recognises a statement, as the system reads CONFIG.SYS: a line's statement
// starts after the blanks (spaces and tabs) in front of it, and "SET" followed by one or more
// blanks reads as "SET" and one blank. A line holds the statement of a key when its statement,
// so read, begins with the key so read, letters compared without regard to case: "  LIBPATH=",
// "SET  PATH=" and "\tset\tpath=" hold "LIBPATH=" and "SET PATH=". An empty key is held by every
// line. The value of the statement is what follows the key in the line. Letter case concerns
// the ASCII letters only.
//
// Every lookup, every change and the boot check tell statements by this one rule: the
// functions below, and the heads (StatementHead) that sort lines out before it is applied.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"

namespace tollvane::engine {

// Where the statement of `line` starts: after the blanks in front of it.
inline std::size_t StatementStart(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return at;
}

// When `text` begins with "SET" and one or more blanks (letters in either case): where the
// blanks end; else 0.
inline std::size_t SetBlanksEnd(std::string_view text) {
    if (text.size() < 4 || !IsBlank(text[3]) || !EqualsIgnoringCase(text.substr(0, 3), "SET")) {
        return 0;
    }
    std::size_t at = 4;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    return at;
}

inline constexpr std::size_t kNoKey = std::string_view::npos;

// Where the key ends in `line` when the line holds the statement of `key` (where its value
// begins), else kNoKey. Blanks in front of the key are skipped as those of the line are, and a
// key that begins with "SET" and blanks matches "SET" and any run of blanks.
inline std::size_t KeyEnd(std::string_view line, std::string_view key) {
    std::size_t at = StatementStart(line);
    key.remove_prefix(StatementStart(key));
    if (const std::size_t keyBlanks = SetBlanksEnd(key); keyBlanks != 0) {
        const std::size_t lineBlanks = SetBlanksEnd(line.substr(at));
        if (lineBlanks == 0) {
            return kNoKey;
        }
        at += lineBlanks;
        key.remove_prefix(keyBlanks);
    }
    if (line.size() - at < key.size() || !EqualsIgnoringCase(line.substr(at, key.size()), key)) {
        return kNoKey;
    }
    return at + key.size();
}

inline bool BeginsWithKey(std::string_view line, std::string_view key) {
    return KeyEnd(line, key) != kNoKey;
}

// The value of the statement of `key` in `line`: what follows the key; nullopt when the line
// does not hold the statement.
inline std::optional<std::string_view> ValueAfterKey(std::string_view line, std::string_view key) {
    const std::size_t end = KeyEnd(line, key);
    if (end == kNoKey) {
        return std::nullopt;
    }
    return line.substr(end);
}

// What follows the first blank of the statement of `key` in `line` (a blank of the key itself
// included; the blanks after "SET" count as one): the value of a command and its arguments
// ("PATH C:\DOS"). Nullopt when the line does not hold the statement or its statement has no
// blank.
inline std::optional<std::string_view> TailAfterKey(std::string_view line, std::string_view key) {
    if (KeyEnd(line, key) == kNoKey) {
        return std::nullopt;
    }
    const std::size_t start = StatementStart(line);
    if (const std::size_t setBlanks = SetBlanksEnd(line.substr(start)); setBlanks != 0) {
        return line.substr(start + setBlanks);
    }
    const std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(blank + 1);
}

// A key as the statements that hold it read it, in capitals: without the blanks in front, and
// with "SET" and its blanks as "SET" and one blank. Two keys that read alike are held by the
// same lines.
inline std::string StatementKey(std::string_view key) {
    key.remove_prefix(StatementStart(key));
    std::string read;
    if (const std::size_t blanks = SetBlanksEnd(key); blanks != 0) {
        read = "SET ";
        key.remove_prefix(blanks);
    }
    read += key;
    return AsciiUpperText(read);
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

// The head of a line's statement (HeadInCapitals of the statement as StatementKey reads it): the
// head that lines are sorted out by. A line begins with a key's statement only where its
// statement head, at the places of the key's StatementKey, equals that key's head.
inline std::uint64_t StatementHead(std::string_view line) {
    line.remove_prefix(StatementStart(line));
    if (const std::size_t blanks = SetBlanksEnd(line); blanks != 0) {
        constexpr std::uint64_t kSetHead = 'S' | 'E' << 8 | 'T' << 16 | ' ' << 24;
        return kSetHead | HeadInCapitals(line.substr(blanks, 4)) << 32;
    }
    return HeadInCapitals(line);
}

// The bits of a head that the first `count` characters fill.
constexpr std::uint64_t HeadMask(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// The statement head of the `length` bytes at `data + start` in a text of `size` bytes: read as
// one word where eight bytes lie within the text. Most lines begin with their statement, and
// with no "SET" and further blanks: their head is their first eight characters, and only the
// others are read again.
inline std::uint64_t HeadAt(const char* data, std::size_t start, std::size_t length,
                            std::size_t size) {
    const std::uint64_t head = start + 8 > size
                                   ? HeadInCapitals(std::string_view(data + start, length))
                                   : WordInCapitals(WordAt(data + start) & HeadMask(length));
    constexpr std::uint64_t kSet = 'S' | 'E' << 8 | 'T' << 16;
    const auto blank = [head](unsigned place) {
        const std::uint64_t c = head >> (8 * place) & 0xff;
        return c == ' ' || c == '\t';
    };
    // "SET" and a tab, or "SET" and two blanks, reads as "SET" and one blank.
    const bool setBlanks =
        (head & 0xffffff) == kSet && blank(3) && ((head >> 24 & 0xff) == '\t' || blank(4));
    if (blank(0) || setBlanks) {
        return StatementHead(std::string_view(data + start, length));
    }
    return head;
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
