#include "history/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tollvane::history {

namespace {

constexpr std::size_t kContext = 3;
// Past this many pairs of differing lines the middle parts are not aligned line by line: all
// of the old middle is shown removed and all of the new added, which is still a true diff.
constexpr std::size_t kMostComparedPairs = std::size_t{4} << 20;

enum class Op { Same, Removed, Added };

struct Step {
    Op op;
    std::size_t oldLine;  // index into the old lines (Same, Removed)
    std::size_t newLine;  // index into the new lines (Same, Added)
};

// The edit script from `before` to `after`, along a longest common subsequence of the lines
// between their common beginning and end.
std::vector<Step> EditScript(const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t oldCount = before.size() - head - tail;
    const std::size_t newCount = after.size() - head - tail;
    std::vector<Step> script;
    for (std::size_t k = 0; k < head; ++k) {
        script.push_back({Op::Same, k, k});
    }
    if (oldCount * newCount > kMostComparedPairs) {
        for (std::size_t i = 0; i < oldCount; ++i) {
            script.push_back({Op::Removed, head + i, 0});
        }
        for (std::size_t j = 0; j < newCount; ++j) {
            script.push_back({Op::Added, 0, head + j});
        }
    } else {
        const std::size_t width = newCount + 1;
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
        while (i < oldCount || j < newCount) {
            if (i < oldCount && j < newCount && before[head + i] == after[head + j]) {
                script.push_back({Op::Same, head + i, head + j});
                ++i;
                ++j;
            } else if (i < oldCount && (j == newCount ||
                                        common[(i + 1) * width + j] >= common[i * width + j + 1])) {
                script.push_back({Op::Removed, head + i, 0});  // removals first, as diffs show
                ++i;
            } else {
                script.push_back({Op::Added, 0, head + j});
                ++j;
            }
        }
    }
    for (std::size_t k = 0; k < tail; ++k) {
        script.push_back({Op::Same, before.size() - tail + k, after.size() - tail + k});
    }
    return script;
}

// "a,b" of a hunk header: the first line (from 1; the line before when the range is empty)
// and the count, the count left out when it is 1.
std::string Range(std::size_t first, std::size_t count) {
    const std::size_t shown = count == 0 ? first : first + 1;
    return count == 1 ? std::to_string(shown) : std::to_string(shown) + "," + std::to_string(count);
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        if (!last && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> UnifiedDiff(std::string_view oldText, std::string_view newText,
                                     const std::string& oldName, const std::string& newName) {
    const std::vector<std::string> before = SplitLines(oldText);
    const std::vector<std::string> after = SplitLines(newText);
    const std::vector<Step> script = EditScript(before, after);
    std::vector<std::string> diff;
    std::size_t at = 0;
    while (at < script.size()) {
        // The next change, and the hunk around it: changes less than two contexts apart share
        // one hunk.
        while (at < script.size() && script[at].op == Op::Same) {
            ++at;
        }
        if (at == script.size()) {
            break;
        }
        const std::size_t begin = at > kContext ? at - kContext : 0;
        std::size_t end = at;
        std::size_t sameRun = 0;
        while (end < script.size()) {
            if (script[end].op == Op::Same) {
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
        for (std::size_t k = end; k-- > begin && script[k].op == Op::Same;) {
            ++trailing;
        }
        if (trailing > kContext) {
            end -= trailing - kContext;
        }
        // The lines of each text before the hunk: where its ranges start.
        std::size_t oldBefore = 0, newBefore = 0, oldCount = 0, newCount = 0;
        for (std::size_t k = 0; k < begin; ++k) {
            oldBefore += script[k].op != Op::Added ? 1 : 0;
            newBefore += script[k].op != Op::Removed ? 1 : 0;
        }
        std::vector<std::string> body;
        for (std::size_t k = begin; k < end; ++k) {
            const Step& step = script[k];
            switch (step.op) {
                case Op::Same:
                    body.push_back(" " + before[step.oldLine]);
                    ++oldCount;
                    ++newCount;
                    break;
                case Op::Removed:
                    body.push_back("-" + before[step.oldLine]);
                    ++oldCount;
                    break;
                case Op::Added:
                    body.push_back("+" + after[step.newLine]);
                    ++newCount;
                    break;
            }
        }
        if (diff.empty()) {
            diff.push_back("--- " + oldName);
            diff.push_back("+++ " + newName);
        }
        diff.push_back("@@ -" + Range(oldBefore, oldCount) + " +" + Range(newBefore, newCount) +
                       " @@");
        diff.insert(diff.end(), body.begin(), body.end());
        at = end;
    }
    return diff;
}

}  // namespace tollvane::history
