#pragma once
// How two texts of a file line up: the steps from the old lines to the new ones along a
// longest common subsequence of the lines between their common beginning and end. The Backups
// dialog's differences and the status line's count of changed lines both follow it.

#include <cstddef>
#include <string>
#include <vector>

namespace tollvane::history {

// How many of the first lines, and of the last, two texts have in common; the last never reach
// into the first. `Lines` has size() and operator[] giving comparable lines.
struct CommonEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};
template <typename Lines>
CommonEnds CommonEndsOf(const Lines& before, const Lines& after) {
    CommonEnds ends;
    while (ends.head < before.size() && ends.head < after.size() &&
           before[ends.head] == after[ends.head]) {
        ++ends.head;
    }
    while (ends.tail < before.size() - ends.head && ends.tail < after.size() - ends.head &&
           before[before.size() - 1 - ends.tail] == after[after.size() - 1 - ends.tail]) {
        ++ends.tail;
    }
    return ends;
}

enum class LineOp { Same, Removed, Added };

struct LineStep {
    LineOp op;
    std::size_t oldLine;  // index into the old lines (Same, Removed)
    std::size_t newLine;  // index into the new lines (Same, Added)
};

// Every line of both texts in one step each, in order; in a run of differences the removed
// lines come before the added ones, as diffs show them. Past about four million pairs of
// differing lines the middle parts are not aligned line by line: all of the old middle is
// removed and all of the new added, which is still a true alignment.
std::vector<LineStep> AlignLines(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after);

}  // namespace tollvane::history
