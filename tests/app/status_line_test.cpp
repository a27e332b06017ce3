// What the status line says after a Save: how many lines of each file changed.

#include <gtest/gtest.h>

#include <functional>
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

// Texts of many blocks, compared a block at a time from both ends: the lines around a change
// are still told one by one.
TEST(ChangedLineCountTest, LargeTextsCountTheirChangedLinesOnly) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("SET APP" + std::to_string(i % 7) + "DIR=D:\\APPS");
    }
    struct Edit {
        const char* what;
        std::function<void(std::vector<std::string>&)> edit;
        std::size_t changed;
    };
    const Edit edits[] = {
        {"one line in the middle", [](auto& l) { l[1500] = "BUFFERS=50"; }, 1},
        {"a line appended", [](auto& l) { l.push_back("BUFFERS=50"); }, 1},
        {"a line removed near the top", [](auto& l) { l.erase(l.begin() + 3); }, 1},
        {"a repeated line added at the end", [](auto& l) { l.push_back(l.back()); }, 1},
        {"two lines apart in the middle",
         [](auto& l) {
             l[900] = "X";
             l[1000] = "Y";
         },
         2},
    };
    for (const Edit& e : edits) {
        std::vector<std::string> after = lines;
        e.edit(after);
        EXPECT_EQ(ChangedLineCount(
                      FileLines(std::make_shared<tollvane::engine::FileText>(Joined(lines))),
                      FileLines(std::make_shared<tollvane::engine::FileText>(Joined(after)))),
                  e.changed)
            << e.what;
    }
}

}  // namespace
