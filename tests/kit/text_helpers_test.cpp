/*
 * Tables of inputs and expected results pin down the text helpers at their edges: empty text,
 * embedded terminators, positions outside the text and numbers too large for the type. Most of the
 * tests need nothing but their own table and run the helper once per row. The file check is the
 * exception: it first builds a small drive C in a temporary directory and then asks about
 * DOS-style paths on it.
 */
#include "kit/text_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using tollvane::testing::TempPrefix;

TEST(TrimBlanks, RemovesSpacesAndTabsAtBothEndsOnly) {
    // The row with an embedded terminator gives its length explicitly, because a string built from
    // the bare literal would end at the \0 and the test would lose the part behind it.
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"\t  C:\\OS2 \\X ", "C:\\OS2 \\X"},
        {"", ""},
        {" \t \t", ""},
        {"plain", "plain"},
        {"\tinner\tblanks  stay\t", "inner\tblanks  stay"},
        {"\r\nline ends are no blanks\n", "\r\nline ends are no blanks\n"},
        {std::string(" a\0b ", 5), std::string("a\0b", 3)},
    };
    // The row is copied because TrimBlanks changes its argument and the table is const.
    for (Case c : cases) {
        std::string& result = TrimBlanks(c.text);
        EXPECT_EQ(&result, &c.text);  // changed in place
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(CopySpan, CopiesAtMost255Characters) {
    // The change from 'a' to 'b' at position 255 shows where a copy was cut. From 40 to 300 is 260
    // characters; the first 255 are the 215 'a's at 40 to 254 and then 40 'b's.
    const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
    const std::string withNul("ab\0cd", 5);
    struct Case {
        // A reference, so the texts used in the table must be named strings that outlive it.
        const std::string& text;
        std::size_t first, end;
        std::string expected;
    };
    const std::string text = "SET PATH=C:\\OS2;C:\\";
    const Case cases[] = {
        {text, 9, 15, "C:\\OS2"},
        {text, 0, 3, "SET"},
        {text, 5, 5, ""},
        {text, 6, 2, ""},          // the end before the start
        {text, 16, 1000, "C:\\"},  // an end past the text is its end
        {text, 1000, 2000, ""},
        {long300, 0, 300, std::string(255, 'a')},
        {long300, 40, 300, std::string(215, 'a') + std::string(40, 'b')},
        {withNul, 1, 4, std::string("b\0c", 3)},  // terminators are characters like any other
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopySpan(c.text, c.first, c.end), c.expected) << c.first << ".." << c.end;
    }
}

TEST(SplitAtCommas, GivesEveryItemAsItStands) {
    using Items = std::vector<std::string>;
    // Empty text still gives one empty item, and a trailing comma gives an empty last one: the
    // count is the number of commas plus one.
    EXPECT_EQ(SplitAtCommas(""), Items{""});
    EXPECT_EQ(SplitAtCommas("PROGRAMS"), Items{"PROGRAMS"});
    // Blanks stay on " LW ", so a caller that wants the bare word has to trim it. The parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(SplitAtCommas("2048, LW ,,AC:CD"), (Items{"2048", " LW ", "", "AC:CD"}));
    EXPECT_EQ(SplitAtCommas("HIGH,"), (Items{"HIGH", ""}));
}

// Reading stops at the first character that is no digit, so "0x10" gives 0 and "12 34" gives 12. A
// blank between sign and digits also gives 0, and values out of range stop at the limits of long
// long.
TEST(ReadNumber, ReadsLeadingDigitsAfterBlanksAndASign) {
    struct Case {
        const char* text;
        long long value;
    };
    const Case cases[] = {
        {"512", 512},
        {"  \t64", 64},
        {"+7", 7},
        {"-12", -12},
        {"2048,LW", 2048},
        {"default", 0},
        {"", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"12 34", 12},
        {"007", 7},
        {"99999999999999999999", std::numeric_limits<long long>::max()},
        {"-99999999999999999999", std::numeric_limits<long long>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(FileExists, CountsOrdinaryFilesOnly) {
    TempPrefix temp;
    // Drive letters are resolved through this mapping; D: has none, so a path on it finds nothing.
    fs::path driveC = temp.MapDrive("c", temp.prefix() / "drive_c", "../drive_c");
    TempPrefix::Write(driveC / "CONFIG.SYS", "x");
    TempPrefix::Write(driveC / "OS2" / "E.EXE", "x");
    TempPrefix::Write(driveC / "OS2" / ".Hidden.Exe", "x");
    TempPrefix::Write(driveC / "ReadOnly.Txt", "x");
    fs::permissions(driveC / "ReadOnly.Txt", fs::perms::owner_read);
    // A directory, and a file whose name differs from it only in case.
    fs::create_directories(driveC / "TOOLS");
    // Needs a file system that tells case apart; otherwise this name would be the directory made
    // above. The lookup of C:\TOOLS must not stop at the directory.
    TempPrefix::Write(driveC / "tools", "x");
    struct Case {
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"C:\\CONFIG.SYS", true},
        {"c:\\os2\\e.exe", true},
        {"C:\\READONLY.TXT", true},
        {"C:\\OS2\\*.EXE", true},
        {"C:\\OS2\\?.exe", true},
        {"C:\\OS2", false},  // a directory
        {"C:\\OS2\\*", true},
        {"C:\\OS2\\.HIDDEN.EXE", false},
        {"C:\\*.BAT", false},
        {"", false},
        {"C:\\OS2\\E.EXE C:\\CONFIG.SYS", false},  // a path followed by parameters
        {"C:\\OS2\\E.EXE /K", false},
        {"D:\\CONFIG.SYS", false},
        {"C:\\NODIR\\CONFIG.SYS", false},
        {"C:\\TOOLS", true},  // the file beside the directory of that name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path;
    }
}

}  // namespace
