/*
 * Turns two lists of lines into a script of kept, removed and added lines. The common head and
 * tail are copied as kept, and the middle is aligned by a longest common subsequence, or given as
 * all removed and then all added when it is too large.
 */
#include "history/line_alignment.h"

#include <algorithm>
#include <cstdint>

namespace tollvane::history {

namespace {

// Past this many pairs of differing lines the middle parts are not aligned line by line.
constexpr std::size_t kMostComparedPairs = std::size_t{4} << 20;

}  // namespace

std::vector<LineStep> AlignLines(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after) {
    const auto [head, tail] = CommonEndsOf(before, after);
    // Head and tail must not overlap in either list, or these unsigned counts would wrap round.
    const std::size_t oldCount = before.size() - head - tail;
    const std::size_t newCount = after.size() - head - tail;
    std::vector<LineStep> script;
    for (std::size_t k = 0; k < head; ++k) {
        script.push_back({LineOp::Same, k, k});
    }
    // Limits the table's size: 2048 by 2048 lines are still aligned, 2049 by 2048 are not.
    if (oldCount * newCount > kMostComparedPairs) {
        for (std::size_t i = 0; i < oldCount; ++i) {
            script.push_back({LineOp::Removed, head + i, 0});
        }
        for (std::size_t j = 0; j < newCount; ++j) {
            script.push_back({LineOp::Added, 0, head + j});
        }
    } else {
        const std::size_t width = newCount + 1;
        // Each cell holds the most lines that can be kept from old line i and new line j onwards.
        // The extra row and column stay zero for an exhausted list, so filling runs backwards from
        // them.
        std::vector<std::uint32_t> common((oldCount + 1) * width, 0);
        for (std::size_t i = oldCount; i-- > 0;) {
            for (std::size_t j = newCount; j-- > 0;) {
                common[i * width + j] =
                    before[head + i] == after[head + j]
                        ? common[(i + 1) * width + j + 1] + 1
                        : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
            }
        }
        std::size_t i = 0, j = 0;
        // For A, B against B, A both choices at the start keep one line; the tie removes A, keeps
        // B and adds A.
        while (i < oldCount || j < newCount) {
            if (i < oldCount && j < newCount && before[head + i] == after[head + j]) {
                script.push_back({LineOp::Same, head + i, head + j});
                ++i;
                ++j;
            } else if (i < oldCount && (j == newCount ||
                                        common[(i + 1) * width + j] >= common[i * width + j + 1])) {
                script.push_back({LineOp::Removed, head + i, 0});  // removals first, as diffs show
                ++i;
            } else {
                script.push_back({LineOp::Added, 0, head + j});
                ++j;
            }
        }
    }
    for (std::size_t k = 0; k < tail; ++k) {
        script.push_back({LineOp::Same, before.size() - tail + k, after.size() - tail + k});
    }
    return script;
}

}  // namespace tollvane::history
