/*
 * Pins down SplitLines and UnifiedDiff by their exact output. Most cases use numbered lines, so a
 * line's text tells its position and the ranges in a hunk header can be checked by eye.
 */
#include "history/unified_diff.h"

#include <gtest/gtest.h>

namespace {

using tollvane::history::SplitLines;
using tollvane::history::UnifiedDiff;

std::string Numbered(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) {
        text += "L" + std::to_string(i) + "\r\n";
    }
    return text;
}

// As the engine reads lines: a lone carriage return stays in its line, one as the text's last
// byte ends the last line.
TEST(SplitLines, DropsTheLineEndsAsTheEngineReadsThem) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("a\r\r\nb\rc\r"), (std::vector<std::string>{"a\r", "b\rc"}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(UnifiedDiff, SameLinesGiveNoDiff) {
    // The texts differ in their line ends alone, and equal texts give no rows at all, not even the
    // two file headers.
    EXPECT_TRUE(UnifiedDiff("A\r\nB\r\n", "A\nB\n", "old", "new").empty());
}

TEST(UnifiedDiff, OneChangedLineWithItsContext) {
    const std::string before = Numbered(1, 10);
    std::string after = before;
    after.replace(after.find("L5\r\n"), 4, "FIVE\r\n");
    EXPECT_EQ(UnifiedDiff(before, after, "version 2", "now"),
              (std::vector<std::string>{"--- version 2", "+++ now", "@@ -2,7 +2,7 @@", " L2", " L3",
                                        " L4", "-L5", "+FIVE", " L6", " L7", " L8"}));
}

TEST(UnifiedDiff, ChangesFarApartMakeTwoHunksAndNearOnesOne) {
    const std::string before = Numbered(1, 20);
    std::string far = before;
    far.replace(far.find("L2\r\n"), 4, "");
    far += "L21\r\n";
    const std::vector<std::string> two = UnifiedDiff(before, far, "a", "b");
    // Two file rows; a hunk header with L1, -L2, L3, L4, L5; a hunk header with L18, L19, L20,
    // +L21.
    ASSERT_EQ(two.size(), 2u + 6u + 5u);
    EXPECT_EQ(two[2], "@@ -1,5 +1,4 @@");
    EXPECT_EQ(two[4], "-L2");
    // The new side starts at 17, one less than the old, because L2 was removed further up.
    EXPECT_EQ(two[8], "@@ -18,3 +17,4 @@");
    EXPECT_EQ(two.back(), "+L21");

    std::string near = before;
    near.replace(near.find("L5\r\n"), 4, "X\r\n");
    near.replace(near.find("L11\r\n"), 5, "Y\r\n");  // six unchanged lines between: one hunk
    const std::vector<std::string> one = UnifiedDiff(before, near, "a", "b");
    EXPECT_EQ(one[2], "@@ -2,13 +2,13 @@");
    // Three header rows, the thirteen old lines L2 to L14, and one added row for each replacement.
    EXPECT_EQ(one.size(), 3u + 13u + 2u);
}

TEST(UnifiedDiff, EmptyTextsOnEitherSide) {
    EXPECT_EQ(UnifiedDiff("", "A\r\nB\r\n", "a", "b"),
              (std::vector<std::string>{"--- a", "+++ b", "@@ -0,0 +1,2 @@", "+A", "+B"}));
    // A range of one line is written without its count.
    EXPECT_EQ(UnifiedDiff("A\r\n", "", "a", "b"),
              (std::vector<std::string>{"--- a", "+++ b", "@@ -1 +0,0 @@", "-A"}));
}

}  // namespace
