// The lines that begin and end two texts alike: for texts that the engine's changes made from
// one another, told from the changes, as the comparison of their bytes tells them.

#include "check/alike_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/line_file.h"

namespace {

using tollvane::check::AlikeLines;
using tollvane::check::AlikeLinesOf;
using tollvane::engine::FileText;
using tollvane::engine::LineEdit;

// One change with edits at random places: lines replaced (often by the very text they held, as
// a later change may put a line back), dropped, a line put first or appended.
std::shared_ptr<const FileText> RandomChange(const FileText& old, std::mt19937& random,
                                             std::vector<std::string>& texts) {
    std::vector<LineEdit> edits;
    for (std::size_t line = random() % 6; line < old.LineCount(); line += 1 + random() % 6) {
        const unsigned kind = random() % 4;
        texts.push_back(kind == 0 ? std::string(old.Line(line))
                                  : "B" + std::to_string(random() % 3));
        edits.push_back({line, kind == 3, texts.back()});
    }
    std::optional<std::string> first;
    std::optional<std::string> appended;
    if (random() % 6 == 0) {
        first = "A" + std::to_string(random() % 2);
    }
    if (random() % 6 == 0) {
        appended = "B" + std::to_string(random() % 2);
    }
    return FileText::Edited(old, first, edits, appended);
}

TEST(AlikeLines, OfChangedTextsAsOfTheirBytes) {
    std::mt19937 random(3);
    std::vector<std::string> texts;
    texts.reserve(100000);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 20);
        for (int line = 0; line < count; ++line) {
            bytes += "B" + std::to_string(random() % 3) + (random() % 5 == 0 ? "\n" : "\r\n");
        }
        const auto start = std::make_shared<const FileText>(bytes);
        std::vector<std::shared_ptr<const FileText>> chain{start};
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int change = 0; change < changes; ++change) {
            chain.push_back(RandomChange(*chain.back(), random, texts));
        }
        const std::shared_ptr<const FileText>& last = chain.back();
        // The same texts without their history: compared by their bytes.
        const auto plainStart = std::make_shared<const FileText>(start->All());
        const auto plainLast = std::make_shared<const FileText>(last->All());
        const AlikeLines told = AlikeLinesOf(start, last);
        const AlikeLines compared = AlikeLinesOf(plainStart, plainLast);
        EXPECT_EQ(told.head, compared.head) << "round " << round;
        EXPECT_EQ(told.tail, compared.tail) << "round " << round;
        std::size_t head = 0;
        std::size_t tail = 0;
        EXPECT_TRUE(last->AlikeSince(*start, head, tail));
        EXPECT_FALSE(plainLast->AlikeSince(*plainStart, head, tail));
    }
}

}  // namespace
