#include "check/alike_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tollvane::check {

namespace {

// How many bytes begin (or, `fromEnd`, end) both texts alike, compared a block at a time.
std::size_t CommonBytes(std::string_view a, std::string_view b, bool fromEnd) {
    constexpr std::size_t kBlock = 4096;
    const std::size_t most = std::min(a.size(), b.size());
    auto at = [&](std::string_view text, std::size_t from, std::size_t count) {
        return fromEnd ? text.data() + text.size() - from - count : text.data() + from;
    };
    std::size_t same = 0;
    while (same + kBlock <= most &&
           std::memcmp(at(a, same, kBlock), at(b, same, kBlock), kBlock) == 0) {
        same += kBlock;
    }
    while (same < most && *at(a, same, 1) == *at(b, same, 1)) {
        ++same;
    }
    return same;
}

// From the bytes: a line lies in the common beginning when the next line starts within it, and
// in the common end when the line end before it lies within it.
AlikeLines FromBytes(const engine::FileText& a, const engine::FileText& b) {
    AlikeLines alike;
    const std::size_t front = CommonBytes(a.All(), b.All(), false);
    const std::size_t firstPartly = std::min(a.FirstLineFrom(front), b.FirstLineFrom(front));
    alike.head = firstPartly > 0 ? firstPartly - 1 : 0;
    const std::size_t back = CommonBytes(a.All(), b.All(), true);
    if (back == 0) {
        return alike;
    }
    // The lines that start after the first byte of the common end (their line feed is in it).
    const std::size_t inA = a.LineCount() - a.FirstLineFrom(a.Size() - back + 1);
    const std::size_t inB = b.LineCount() - b.FirstLineFrom(b.Size() - back + 1);
    alike.tail = std::min({inA, inB, a.LineCount() - alike.head, b.LineCount() - alike.head});
    return alike;
}

AlikeLines Compare(const engine::FileText& a, const engine::FileText& b) {
    AlikeLines alike;
    if (&a == &b) {
        alike.head = a.LineCount();
        return alike;
    }
    // A text made from the other by the engine's changes tells the lines they left alone; else
    // the bytes are compared.
    if (std::size_t head = 0, tail = 0; b.AlikeSince(a, head, tail)) {
        alike.head = std::min({head, a.LineCount(), b.LineCount()});
        alike.tail = tail;
    } else if (a.Tail().empty() && b.Tail().empty()) {
        alike = FromBytes(a, b);
    }
    const std::size_t countA = a.LineCount();
    const std::size_t countB = b.LineCount();
    while (alike.head < countA && alike.head < countB && a.Line(alike.head) == b.Line(alike.head)) {
        ++alike.head;
    }
    alike.tail = std::min({alike.tail, countA - alike.head, countB - alike.head});
    while (alike.tail < countA - alike.head && alike.tail < countB - alike.head &&
           a.Line(countA - 1 - alike.tail) == b.Line(countB - 1 - alike.tail)) {
        ++alike.tail;
    }
    return alike;
}

// An answer for two texts, kept while both are in memory.
struct Answer {
    std::weak_ptr<const engine::FileText> before;
    std::weak_ptr<const engine::FileText> after;
    AlikeLines alike;
};

// CONFIG.SYS's and AUTOEXEC.BAT's, with room to spare; the oldest goes first.
constexpr std::size_t kKeptAnswers = 4;

}  // namespace

AlikeLines AlikeLinesOf(const std::shared_ptr<const engine::FileText>& before,
                        const std::shared_ptr<const engine::FileText>& after) {
    if (before == nullptr || after == nullptr) {
        return {};
    }
    static std::array<Answer, kKeptAnswers> answers;
    static std::size_t next = 0;
    // A text that is gone cannot come back: a text at the same place is another one.
    for (const Answer& answer : answers) {
        if (answer.before.lock() == before && answer.after.lock() == after) {
            return answer.alike;
        }
    }
    Answer& answer = answers[next];
    next = (next + 1) % kKeptAnswers;
    answer = {before, after, Compare(*before, *after)};
    return answer.alike;
}

}  // namespace tollvane::check
