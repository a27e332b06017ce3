#include "history/unified_diff.h"

#include <algorithm>
#include <cstddef>

#include "history/line_alignment.h"
#include "platform/base/text_lines.h"

namespace tollvane::history {

namespace {

constexpr std::size_t kContext = 3;

// "a,b" of a hunk header: the first line (from 1; the line before when the range is empty)
// and the count, the count left out when it is 1.
std::string Range(std::size_t first, std::size_t count) {
    // `first` counts the lines before the range: Range(4, 1) gives "5", Range(4, 2) gives "5,2"
    // and Range(0, 0) gives "0,0".
    const std::size_t shown = count == 0 ? first : first + 1;
    return count == 1 ? std::to_string(shown) : std::to_string(shown) + "," + std::to_string(count);
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    ForEachTextLine(bytes, [&lines](const TextLine& line) { lines.emplace_back(line.text); });
    return lines;
}

std::vector<std::string> UnifiedDiff(std::string_view oldText, std::string_view newText,
                                     const std::string& oldName, const std::string& newName) {
    const std::vector<std::string> before = SplitLines(oldText);
    const std::vector<std::string> after = SplitLines(newText);
    const std::vector<LineStep> script = AlignLines(before, after);
    std::vector<std::string> diff;
    std::size_t at = 0;
    while (at < script.size()) {
        // The next change, and the hunk around it: changes less than two contexts apart share
        // one hunk.
        while (at < script.size() && script[at].op == LineOp::Same) {
            ++at;
        }
        if (at == script.size()) {
            break;
        }
        // This cannot reach back into the previous hunk: that one stopped at a run of at least
        // seven unchanged lines and kept three, leaving at least four before this change.
        const std::size_t begin = at > kContext ? at - kContext : 0;
        std::size_t end = at;
        std::size_t sameRun = 0;
        while (end < script.size()) {
            if (script[end].op == LineOp::Same) {
                // Up to six unchanged lines between changes stay in the hunk, as the context of
                // both sides; the seventh ends it.
                if (++sameRun > 2 * kContext) {
                    break;
                }
            } else {
                sameRun = 0;
            }
            ++end;
        }
        // Keep at most kContext unchanged lines after the hunk's last change.
        std::size_t trailing = 0;
        for (std::size_t k = end; k-- > begin && script[k].op == LineOp::Same;) {
            ++trailing;
        }
        if (trailing > kContext) {
            end -= trailing - kContext;
        }
        // The lines of each text before the hunk: where its ranges start.
        std::size_t oldBefore = 0, newBefore = 0, oldCount = 0, newCount = 0;
        for (std::size_t k = 0; k < begin; ++k) {
            // Same steps count for both texts, Removed only for the old one and Added only for the
            // new one.
            oldBefore += script[k].op != LineOp::Added ? 1 : 0;
            newBefore += script[k].op != LineOp::Removed ? 1 : 0;
        }
        std::vector<std::string> body;
        for (std::size_t k = begin; k < end; ++k) {
            const LineStep& step = script[k];
            switch (step.op) {
                case LineOp::Same:
                    body.push_back(" " + before[step.oldLine]);
                    ++oldCount;
                    ++newCount;
                    break;
                case LineOp::Removed:
                    body.push_back("-" + before[step.oldLine]);
                    ++oldCount;
                    break;
                case LineOp::Added:
                    body.push_back("+" + after[step.newLine]);
                    ++newCount;
                    break;
            }
        }
        // The names are written with the first hunk, so texts with equal lines give an empty diff.
        if (diff.empty()) {
            diff.push_back("--- " + oldName);
            diff.push_back("+++ " + newName);
        }
        // With ten lines of which the fifth is replaced, one line precedes the hunk and each side
        // has seven, giving "@@ -2,7 +2,7 @@".
        diff.push_back("@@ -" + Range(oldBefore, oldCount) + " +" + Range(newBefore, newCount) +
                       " @@");
        diff.insert(diff.end(), body.begin(), body.end());
        at = end;
    }
    return diff;
}

}  // namespace tollvane::history
