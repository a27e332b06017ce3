// How much the engine reads and writes: a file read whole is not read again while it is
// unchanged, and a change that leaves the text as it is writes nothing at all.

#include <sys/stat.h>

#include <cstdio>

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/file_cache.h"
#include "engine/file_seam.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::ClearSeamFailure;
using tollvane::engine::IoStep;
using tollvane::engine::PlanSeamFailure;
using tollvane::engine::SeamCallCount;

namespace {

class ReadingOnceTest : public EngineFixture {
  protected:
    // Counts the calls from here on.
    static void Count() { PlanSeamFailure(IoStep::OpenRead, 1000000); }
    static int Calls(IoStep step) { return SeamCallCount(step); }
    // A file is trusted unchanged only once its last change lies further back than the file
    // system's clock can tell apart.
    static void LetSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }
    ino_t Inode(const std::string& name) const {
        struct stat info {};
        ::stat(Path(name).c_str(), &info);
        return info.st_ino;
    }
};

// A lookup answers from the first line, from the last one of a file larger than one read, and
// for a key that no line holds.
TEST_F(ReadingOnceTest, LookupFindsKeysAnywhereInTheFile) {
    std::string text = "BUFFERS=90\r\n";
    while (text.size() < 1000000) {
        text += "REM " + std::string(60, 'x') + "\r\n";
    }
    Put("CONFIG.SYS", text + "FILES=20\r\n");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "90");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "files="), "20");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "DISKCACHE="), "");
}

TEST_F(ReadingOnceTest, UnchangedFileIsReadOnce) {
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=90\r\n");
    LetSettle();
    Count();
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "DISKCACHE="), "");  // read to its end
    const int reads = Calls(IoStep::Read);
    const int opens = Calls(IoStep::OpenRead);
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "90");
    EXPECT_EQ(QuerySettingTail(Path("CONFIG.SYS"), "FILES"), "");
    const tollvane::engine::TextRead read = tollvane::engine::TextOf(Path("CONFIG.SYS"));
    EXPECT_TRUE(read.whole);
    ASSERT_NE(read.text, nullptr);
    EXPECT_EQ(read.text->All(), "FILES=20\r\nBUFFERS=90\r\n");
    EXPECT_EQ(Calls(IoStep::Read), reads) << "the unchanged file was read again";
    EXPECT_EQ(Calls(IoStep::OpenRead), opens) << "the unchanged file was opened again";
}

// Another program's change is seen at once, also one that keeps the file's size and inode.
TEST_F(ReadingOnceTest, ChangedFileIsReadAgain) {
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=90\r\n");
    LetSettle();
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "DISKCACHE="), "");
    const ino_t inode = Inode("CONFIG.SYS");
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=50\r\n");  // in place, the same size
    ASSERT_EQ(Inode("CONFIG.SYS"), inode);
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "50");
    // And again right after, while the file's clock could not yet tell a further change.
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=40\r\n");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "DISKCACHE="), "");
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=30\r\n");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "30");
    // A change reads the file it changes, not a text kept from before.
    EXPECT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\nBUFFERS=30\r\n");
}

// The file that a change has just put in place is read once by the next reader, and its text
// then kept, though its last change is too recent for its times alone to be trusted; another
// program's file put in its place after that is read anew.
TEST_F(ReadingOnceTest, FileJustWrittenIsReadOnceAfterwards) {
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=90\r\n");
    LetSettle();
    EXPECT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "");
    Count();
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "DISKCACHE="), "");  // read to its end
    const int reads = Calls(IoStep::Read);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "90");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "FILES="), "40");
    EXPECT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "");
    EXPECT_EQ(Calls(IoStep::Read), reads) << "the file just written was read again";

    Put("CONFIG.NEW", "FILES=40\r\nBUFFERS=10\r\n");  // the same size, put in place
    ASSERT_EQ(::rename(Path("CONFIG.NEW").c_str(), Path("CONFIG.SYS").c_str()), 0);
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "BUFFERS="), "10");
    EXPECT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "30"), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=30\r\nBUFFERS=10\r\n");
}

// Changes that follow one another on the text cached of the file each one put in place write
// what they would have written from a fresh read of the file.
TEST_F(ReadingOnceTest, ChangesFollowOneAnotherOnTheCachedText) {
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

struct Unchanged {
    const char* name;
    std::string file;
    std::function<ResultText(const std::string& file, const std::string& temp)> change;
    bool writes;  // whether the text changes after all
};

class UnchangedTextTest : public ReadingOnceTest,
                          public ::testing::WithParamInterface<Unchanged> {};

// A change whose new text is the file's own writes nothing: no temporary file, no new file, no
// rename; the file keeps its inode. A line whose value is the value written already stays as it
// is, with its line end, blanks and letters; a value that differs in any byte (a letter's case)
// is written.
TEST_P(UnchangedTextTest, WritesNothingWhenTheTextStays) {
    const Unchanged& c = GetParam();
    Put("CONFIG.SYS", c.file);
    const ino_t inode = Inode("CONFIG.SYS");
    Count();
    EXPECT_EQ(c.change(Path("CONFIG.SYS"), Path("~CONFIG.TMP")), "");
    EXPECT_EQ(Calls(IoStep::Rename), c.writes ? 1 : 0);
    EXPECT_EQ(Exists("~CONFIG.TMP"), c.writes);
    if (!c.writes) {
        EXPECT_EQ(Calls(IoStep::Write), 0);
        EXPECT_EQ(Calls(IoStep::Fsync), 0);
        EXPECT_EQ(Inode("CONFIG.SYS"), inode);
        EXPECT_EQ(Get("CONFIG.SYS"), c.file);
    }
    EXPECT_TRUE(LastFailureDetail().reason.empty());
}

const std::string kConfig =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=50\r\n"
    "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nLAST=1\x1a\r\ntail";

INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedTextTest,
    ::testing::Values(
        Unchanged{"WriteSame", kConfig,
                  [](auto& file, auto& temp) { return WriteSetting(file, temp, "BUFFERS=", "50"); },
                  false},
        Unchanged{"DeleteAbsent", kConfig,
                  [](auto& file, auto& temp) { return DeleteSetting(file, temp, "FILES="); },
                  false},
        Unchanged{"WriteIfsSame", kConfig,
                  [](auto& file, auto& temp) {
                      return WriteIfsHpfs(file, temp, "C:\\OS2\\HPFS.IFS /CACHE:64");
                  },
                  false},
        Unchanged{"WriteRunSame", kConfig,
                  [](auto& file, auto& temp) {
                      return WriteCacheRun(file, temp, "C:\\OS2\\CACHE.EXE /LAZY:ON");
                  },
                  false},
        Unchanged{"DeleteAbsentKeepsLastLineWithoutEnd", "FILES=20\r\nLAST=1",
                  [](auto& file, auto& temp) { return DeleteSetting(file, temp, "BUFFERS="); },
                  false},
        Unchanged{"DeleteRunAbsent", "BUFFERS=50\r\n",
                  [](auto& file, auto& temp) { return DeleteCacheRun(file, temp); }, false},
        Unchanged{"LastLineWithoutEndStays", "FILES=20\r\nBUFFERS=50",
                  [](auto& file, auto& temp) { return WriteSetting(file, temp, "BUFFERS=", "50"); },
                  false},
        Unchanged{"LineFeedsOnly", "BUFFERS=50\nFILES=20\n",
                  [](auto& file, auto& temp) { return WriteSetting(file, temp, "BUFFERS=", "50"); },
                  false},
        Unchanged{"SmallLettersAndBlanks", "\t buffers=50\r\nset \t path=C:\\OS2\n",
                  [](auto& file, auto& temp) {
                      const ResultText buffers = WriteSetting(file, temp, "BUFFERS=", "50");
                      return buffers.empty() ? WriteSetting(file, temp, "SET PATH=", "C:\\OS2")
                                             : buffers;
                  },
                  false},
        Unchanged{"LastCarriageReturn", "BUFFERS=50\r",
                  [](auto& file, auto& temp) { return WriteSetting(file, temp, "BUFFERS=", "50"); },
                  false},
        Unchanged{
            "ValueInOtherLetters", "BUFFERS=50\nSET PATH=c:\\os2\n",
            [](auto& file, auto& temp) { return WriteSetting(file, temp, "SET PATH=", "C:\\OS2"); },
            true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
