// A program that keeps the texts it writes: after a change, the engine's text of the file is the
// file's own, line for line, without reading it again.

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/file_cache.h"
#include "engine/file_seam.h"
#include "engine/line_file.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::FileText;
using tollvane::engine::IoStep;

namespace {

// Runs its tests with the keeping of changed texts switched on. The switch and the kept texts live
// in the engine, outside the fixture object, so TearDown turns the one off and drops the others
// before the base fixture cleans up; otherwise they would reach into later tests.
class ChangedTextTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        tollvane::engine::KeepChangedTexts(true);
    }
    void TearDown() override {
        tollvane::engine::KeepChangedTexts(false);
        tollvane::engine::ForgetAllTexts();
        EngineFixture::TearDown();
    }
};

// Every property that lookups and later changes rely on.
void ExpectSameText(const FileText& kept, const FileText& read, const std::string& what) {
    ASSERT_EQ(kept.All(), read.All()) << what;
    ASSERT_EQ(kept.LineCount(), read.LineCount()) << what;
    EXPECT_EQ(kept.Tail(), read.Tail()) << what;
    EXPECT_EQ(kept.NewLineEnd(), read.NewLineEnd()) << what;
    for (std::size_t i = 0; i < read.LineCount(); ++i) {
        ASSERT_EQ(kept.Line(i), read.Line(i)) << what << " line " << i;
        ASSERT_EQ(kept.EndingOf(i), read.EndingOf(i)) << what << " line " << i;
        ASSERT_EQ(kept.HeadOf(i), read.HeadOf(i)) << what << " line " << i;
    }
    for (const char* key :
         {"FILES=", "files", "SET PATH=", "REM", "", "B", "STAMP=", "set  path="}) {
        EXPECT_EQ(kept.LinesBeginningWith(key), read.LinesBeginningWith(key)) << what << " " << key;
    }
}

// Texts of every kind of line end, lone carriage returns, a last line without a line end,
// and a Ctrl-Z with bytes after it.
std::string RandomText(std::mt19937& random) {
    static const char* const lines[] = {
        "FILES=20", "files=30",         "BUFFERS=90", "REM x",        "",
        "B",        "SET PATH=C:\\OS2", "a\rb",       "SET PATH=D:\\"};
    // CR LF is listed three times so that it makes up about three line ends in five, with the two
    // rarer forms mixed in.
    static const char* const endings[] = {"\r\n", "\r\n", "\r\n", "\n", "\r\r\n"};
    std::string text;
    // From 0 to 8 lines; with 0 and no ending added below, the file is empty.
    const int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) {
        text += lines[random() % std::size(lines)];
        text += endings[random() % std::size(endings)];
    }
    // Half of the draws, 3 to 5, add nothing. The FILES=99 of case 2 stands behind the Ctrl-Z,
    // where a lookup that ran past the end of the text would find it.
    switch (random() % 6) {
        case 0:
            text += "LAST=1";  // no line end
            break;
        case 1:
            text += "LAST=2\r";  // a last carriage return
            break;
        case 2:
            text += "\x1aJUNK\r\nFILES=99\r\n";
            break;
        default:
            break;
    }
    return text;
}

TEST_F(ChangedTextTest, KeptTextIsTheFileWritten) {
    // The seed is fixed, so a failing round comes back on the next run.
    std::mt19937 random(20261220);
    for (int round = 0; round < 400; ++round) {
        const std::string before = RandomText(random);
        Put("CONFIG.SYS", before);
        // Put replaces the file without going through the engine, so any text kept from the
        // previous round must go before the next change.
        tollvane::engine::ForgetAllTexts();
        const std::string file = Path("CONFIG.SYS");
        const std::string temp = Path("~CONFIG.TMP");
        std::string what;
        ResultText result;
        switch (random() % 5) {
            case 0:
            case 1:
                what = "write FILES=";
                result = WriteSetting(file, temp, "FILES=", "40");
                break;
            case 2:
                // No line of RandomText begins with STAMP=, so this write never finds one to
                // replace.
                what = "write STAMP=";  // appended
                result = WriteSetting(file, temp, "STAMP=", "1");
                break;
            case 3:
                what = "delete SET PATH=";
                result = DeleteSetting(file, temp, "SET PATH=");
                break;
            default:
                what = "prepend";
                result = PrependLine(file, temp, "REM ", "saved");
                break;
        }
        what += " on \"" + before + "\"";
        ASSERT_EQ(result, "") << what;
        // The failure is planned for the millionth opening, which is never reached; only the
        // counting is wanted. It starts after the change, whose own reading of the file is not at
        // issue.
        tollvane::engine::PlanSeamFailure(IoStep::OpenRead, 1000000);  // counts the reads
        const std::shared_ptr<const FileText> kept = tollvane::engine::WholeTextAt(file);
        ASSERT_NE(kept, nullptr) << what;
        const std::string after = Get("CONFIG.SYS");
        // A change may leave the file as it was, for instance a deletion when no SET PATH= line
        // exists. Nothing was written then, so reading the file again is allowed.
        if (after != before) {
            EXPECT_EQ(tollvane::engine::SeamCallCount(IoStep::Read), 0)
                << what << ": the text just written was read again";
        }
        ExpectSameText(*kept, FileText(after), what);
        tollvane::engine::ClearSeamFailure();
    }
}

// A text made by a change from one that lookups have already gone through (keys remembered,
// lines grouped) answers every lookup as the same text read afresh: the replaced lines may
// leave a key's lines, join them, or move to another group.
TEST(ChangedTextLookups, AnswerAsTheTextReadAfresh) {
    std::mt19937 random(5);
    const char* const starts[] = {"SET PATH=", "SET PATHS=", "RUN=", "REM ", "BUFFERS=", "IFS=",
                                  "DEVICE=",   "set path=",  "",     "SET",  "FILES="};
    const char* const keys[] = {
        "SET PATH=", "set paths",  "RUN=",     "REM",      "BUFFERS=", "IFS=",     "DEVICE=", "SET",
        "FILES=",    "SET PATH=C", "NOTHERE1", "NOTHERE2", "NOTHERE3", "NOTHERE4", "NOTHERE5"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const int count = 1 + static_cast<int>(random() % 300);
        for (int line = 0; line < count; ++line) {
            bytes += starts[random() % std::size(starts)] + std::to_string(random() % 9) + "\r\n";
        }
        const FileText old(bytes);
        for (const char* key : keys) {  // remembered
            old.LinesBeginningWith(key);
        }
        for (int missing = 0; missing < 20; ++missing) {  // passed over often enough to group
            old.LinesBeginningWith("MISSING" + std::to_string(missing));
        }
        std::vector<std::string> texts;
        std::vector<tollvane::engine::LineEdit> edits;
        // Room for all eight texts is made up front and the loop stops at eight, so the strings
        // never move while edits are collected and a view into one of them stays valid.
        texts.reserve(8);
        for (std::size_t line = random() % 40; line < old.LineCount() && texts.size() < 8;
             line += 1 + random() % 40) {
            // The same beginning with another value, or another statement altogether.
            texts.push_back(random() % 2 ? std::string(old.Line(line)) + "0"
                                         : std::string(starts[random() % std::size(starts)]) + "X");
            edits.push_back({line, random() % 10 == 0, texts.back()});
        }
        std::optional<std::string> first;
        std::optional<std::string> appended;
        if (random() % 8 == 0) {
            first = "SET PATH=FIRST";
        }
        if (random() % 8 == 0) {
            appended = "RUN=LAST";
        }
        const std::shared_ptr<const FileText> changed =
            FileText::Edited(old, first, edits, appended);
        // Built from the changed text's own bytes, so this test compares only the lookups. Whether
        // a change produces the right bytes is checked by the tests that go through files.
        const FileText afresh(changed->All());
        for (const char* key : keys) {
            EXPECT_EQ(changed->LinesBeginningWith(key), afresh.LinesBeginningWith(key))
                << "round " << round << " key " << key;
        }
        std::vector<std::string_view> fromMiddle;
        changed->ForEachLineBeginningWith("SET PATH", changed->LineCount() / 2,
                                          [&fromMiddle](std::string_view line) {
                                              fromMiddle.push_back(line);
                                              return false;
                                          });
        std::vector<std::string_view> expected;
        for (const std::size_t line : afresh.LinesBeginningWith("SET PATH")) {
            if (line >= changed->LineCount() / 2) {
                expected.push_back(afresh.Line(line));
            }
        }
        // The views point into two different texts; they are compared by their characters, not by
        // address.
        EXPECT_EQ(fromMiddle, expected) << "round " << round;
    }
}

// The next change works on the kept text and writes what it would have written from a fresh
// read of the file.
TEST_F(ChangedTextTest, ChangesFollowOneAnotherOnTheKeptText) {
    Put("CONFIG.SYS", "FILES=20\nREM a\r\nSET PATH=C:\\\r\nLAST=1");
    const std::string file = Path("CONFIG.SYS");
    const std::string temp = Path("~CONFIG.TMP");
    EXPECT_EQ(WriteSetting(file, temp, "FILES=", "40"), "");
    EXPECT_EQ(DeleteSetting(file, temp, "REM"), "");
    EXPECT_EQ(WriteSetting(file, temp, "BUFFERS=", "90"), "");
    EXPECT_EQ(PrependLine(file, temp, "REM ", "saved"), "");
    EXPECT_EQ(WriteSetting(file, temp, "last=", "2"), "");
    EXPECT_EQ(QuerySetting(file, "BUFFERS="), "90");
    // Each line keeps its own line end; the added ones take the file's first, a line feed.
    EXPECT_EQ(Get("CONFIG.SYS"), "REM saved\nFILES=40\nSET PATH=C:\\\r\nlast=2\nBUFFERS=90\n");
}

}  // namespace
