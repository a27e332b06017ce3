// What the status line says after a Save: how many lines of each file changed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/status_line.h"

namespace {

using Lines = std::vector<std::string>;

// The lines as a file holds them, each ended by a carriage return and line feed.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

struct ChangeCase {
    const char* what;
    Lines before;
    Lines after;
    std::size_t changed;
};

TEST(ChangedLineCountTest, CountsEachReplacedAddedOrRemovedLineOnce) {
    const ChangeCase cases[] = {
        {"the same text", {"A", "B", "C"}, {"A", "B", "C"}, 0},
        {"both empty", {}, {}, 0},
        {"a comment put on top", {"A", "B"}, {"REM x", "A", "B"}, 1},
        {"one line replaced in the middle", {"A", "B", "C"}, {"A", "X", "C"}, 1},
        {"two lines replaced apart", {"A", "B", "C", "D"}, {"X", "B", "Y", "D"}, 2},
        {"a line removed here and one appended there", {"A", "B", "C"}, {"B", "C", "D"}, 2},
        {"lines removed", {"A", "B", "C"}, {"A"}, 2},
        {"a repeated line: only the new one counts", {"A", "A"}, {"A", "A", "A"}, 1},
        {"every line new", {"A", "B"}, {"C", "D", "E"}, 3},
        {"a replaced run beside a kept line",
         {"A", "B", "C", "K", "D"},
         {"X", "Y", "K", "D", "Z"},
         4},
    };
    for (const ChangeCase& c : cases) {
        EXPECT_EQ(ChangedLineCount(c.before, c.after), c.changed) << c.what;
        // The files' lines as the Save takes them, their common beginning and end set aside.
        EXPECT_EQ(ChangedLineCount(FileLines(c.before), FileLines(c.after)), c.changed) << c.what;
        const std::string before = Joined(c.before);
        const std::string after = Joined(c.after);
        EXPECT_EQ(ChangedLineCount(FileLines(std::make_shared<tollvane::engine::FileText>(before)),
                                   FileLines(std::make_shared<tollvane::engine::FileText>(after))),
                  c.changed)
            << c.what;
    }
}

}  // namespace
