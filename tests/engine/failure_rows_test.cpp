// Every step that can fail, made to fail through the I/O seam: the message that the operation
// returns, and what the file and the temporary file hold afterwards. After any failure the file
// holds its old text or its complete new text, and no new file is left beside it.

#include <functional>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::AddSeamFailure;
using tollvane::engine::IoStep;
using tollvane::engine::PlanSeamFailure;
using tollvane::engine::SeamFailureHappened;

namespace {

using Operation = std::function<ResultText(const std::string& file, const std::string& temp)>;

// An operation with the file it runs on and the text it makes of it.
struct Subject {
    const char* name;
    Operation run;
    std::string oldText;
    std::string newText;
};

const std::string kConfig = "REM x\r\nSET DELDIR=C:\\DEL\r\nFILES=20\r\n";
const std::string kHpfs =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n"
    "ifs=c:\\os2\\cdfs.ifs /q\r\n"
    "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n"
    "run=c:\\os2\\other.exe\r\n";
const std::string kNoCache = "IFS=C:\\OS2\\HPFS.IFS\r\nrun=c:\\os2\\other.exe\r\n";

const Subject kWriteReplace{"WriteSettingReplace",
                            [](auto& f, auto& t) { return WriteSetting(f, t, "FILES=", "40"); },
                            kConfig, "REM x\r\nSET DELDIR=C:\\DEL\r\nFILES=40\r\n"};
const Subject kWriteAppend{"WriteSettingAppend",
                           [](auto& f, auto& t) { return WriteSetting(f, t, "BUFFERS=", "50"); },
                           kConfig, kConfig + "BUFFERS=50\r\n"};
const Subject kDelete{"DeleteSetting",
                      [](auto& f, auto& t) { return DeleteSetting(f, t, "FILES="); }, kConfig,
                      "REM x\r\nSET DELDIR=C:\\DEL\r\n"};
const Subject kPrepend{"PrependLine",
                       [](auto& f, auto& t) { return PrependLine(f, t, "REM ", "new"); }, kConfig,
                       "REM new\r\n" + kConfig};
const Subject kCopy{"CopyTextFile", [](auto& f, auto& t) { return CopyTextFile(f, t); }, kConfig,
                    kConfig};
const Subject kWriteIfs{"WriteIfsHpfs",
                        [](auto& f, auto& t) { return WriteIfsHpfs(f, t, "HPFS.IFS /C:2"); }, kHpfs,
                        "IFS=HPFS.IFS /C:2\r\nIFS=C:\\OS2\\CDFS.IFS /Q\r\n"
                        "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nrun=c:\\os2\\other.exe\r\n"};
const Subject kPrependIfs{"PrependIfsHpfs",
                          [](auto& f, auto& t) { return PrependIfsHpfs(f, t, "HPFS.IFS"); }, kHpfs,
                          "IFS=HPFS.IFS\r\n" + kHpfs};
const Subject kDeleteIfs{"DeleteIfsHpfs", [](auto& f, auto& t) { return DeleteIfsHpfs(f, t); },
                         kHpfs,
                         "IFS=C:\\OS2\\CDFS.IFS /Q\r\n"
                         "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nrun=c:\\os2\\other.exe\r\n"};
const Subject kWriteRun{
    "WriteCacheRun", [](auto& f, auto& t) { return WriteCacheRun(f, t, "CACHE.EXE /L"); }, kNoCache,
    "IFS=C:\\OS2\\HPFS.IFS\r\nRUN=C:\\OS2\\OTHER.EXE\r\nRUN=CACHE.EXE /L\r\n"};
const Subject kDeleteRun{"DeleteCacheRun", [](auto& f, auto& t) { return DeleteCacheRun(f, t); },
                         kHpfs,
                         "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nifs=c:\\os2\\cdfs.ifs /q\r\n"
                         "run=c:\\os2\\other.exe\r\n"};

// What the temporary file (or a copy's destination) holds after the failure.
enum class TempAfter { Absent, Partial, NewText };
// What the file holds after the failure.
enum class FileAfter { OldText, NewText };

struct FailureRow {
    const Subject* subject;
    const char* step;  // names the row in the test's name
    IoStep kind;
    int nth;
    const char* message;
    TempAfter temp;
    FileAfter file = FileAfter::OldText;
};

// Call counts for a rewrite of a small file: Read 1 and 2 read the file (data, end), Read 3
// and 4 the temporary file. Close 1 closes the file after reading, Close 2 the temporary file
// after writing, Close 3 after reading it back, Close 4 the check that the file may be written,
// Close 5 the new file. OpenWrite 2 is that check. The writes of pass one come first, then those
// of pass two.
const FailureRow kRows[] = {
    // WriteSetting: three lines, one replaced (writes 1-3, then 4-6).
    {&kWriteReplace, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "ReadFile", IoStep::Read, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteReplace, "CloseTemp", IoStep::Close, 2, "Error during write of Temp file.",
     TempAfter::NewText},
    {&kWriteReplace, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kWriteReplace, "ReadTemp", IoStep::Read, 3, "Error", TempAfter::NewText},
    {&kWriteReplace, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteReplace, "CreateNewFile", IoStep::CreateNew, 1, "Error", TempAfter::NewText},
    {&kWriteReplace, "GivePermissions", IoStep::Chmod, 1, "Error", TempAfter::NewText},
    {&kWriteReplace, "WriteFile", IoStep::Write, 4, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "WriteFileLastLine", IoStep::Write, 6, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "SyncNewFile", IoStep::Fsync, 1, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "CloseNewFile", IoStep::Close, 5, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "RenameNewFile", IoStep::Rename, 1, "Error writing entry to file.",
     TempAfter::NewText},
    // The file already holds its new text; only its arrival on the disk is not confirmed.
    {&kWriteReplace, "SyncDirectory", IoStep::SyncDir, 1, "Error writing entry to file.",
     TempAfter::NewText, FileAfter::NewText},
    // Closing a file that was only read, or only checked, loses nothing.
    {&kWriteReplace, "CloseFileAfterReading", IoStep::Close, 1, "", TempAfter::NewText,
     FileAfter::NewText},
    {&kWriteReplace, "CloseTempAfterReading", IoStep::Close, 3, "", TempAfter::NewText,
     FileAfter::NewText},
    {&kWriteReplace, "CloseCheck", IoStep::Close, 4, "", TempAfter::NewText, FileAfter::NewText},

    // WriteSetting appending: four lines, the last appended (writes 1-4, then 5-8).
    {&kWriteAppend, "WriteTemp", IoStep::Write, 3, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteAppend, "WriteAppended", IoStep::Write, 4, "Error writing new entry to temp file.",
     TempAfter::Partial},
    {&kWriteAppend, "CloseTempAfterAppended", IoStep::Close, 2,
     "Error writing new entry to temp file.", TempAfter::NewText},
    {&kWriteAppend, "WriteFile", IoStep::Write, 5, "Error writing entry to file.",
     TempAfter::NewText},

    // DeleteSetting: two lines stay (writes 1-2, then 3-4).
    {&kDelete, "OpenFile", IoStep::OpenRead, 1, "Error opening file for reading.",
     TempAfter::Absent},
    {&kDelete, "ReadFile", IoStep::Read, 2, "Error opening file for reading.", TempAfter::Absent},
    {&kDelete, "OpenTemp", IoStep::OpenWrite, 1, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kDelete, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDelete, "CloseTemp", IoStep::Close, 2, "Error during write of Temp file.",
     TempAfter::NewText},
    {&kDelete, "OpenTempForReading", IoStep::OpenRead, 2, "Error Opening temp file for reading.",
     TempAfter::NewText},
    {&kDelete, "ReadTemp", IoStep::Read, 3, "Error Opening temp file for reading.",
     TempAfter::NewText},
    {&kDelete, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "CreateNewFile", IoStep::CreateNew, 1, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "GivePermissions", IoStep::Chmod, 1, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "WriteFile", IoStep::Write, 3, "Error during write of File.", TempAfter::NewText},
    {&kDelete, "SyncNewFile", IoStep::Fsync, 1, "Error during write of File.", TempAfter::NewText},
    {&kDelete, "CloseNewFile", IoStep::Close, 5, "Error during write of File.", TempAfter::NewText},
    {&kDelete, "RenameNewFile", IoStep::Rename, 1, "Error during write of File.",
     TempAfter::NewText},
    {&kDelete, "SyncDirectory", IoStep::SyncDir, 1, "Error during write of File.",
     TempAfter::NewText, FileAfter::NewText},

    // PrependLine: the new first line, then three lines (writes 1-4, then 5-8).
    {&kPrepend, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kPrepend, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kPrepend, "WriteFirstLine", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrepend, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrepend, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kPrepend, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kPrepend, "WriteFile", IoStep::Write, 5, "Error writing entry to file.", TempAfter::NewText},

    // CopyTextFile: one pass into the destination, which keeps the lines copied so far.
    {&kCopy, "OpenSource", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kCopy, "ReadSource", IoStep::Read, 1, "Error", TempAfter::Absent},
    {&kCopy, "OpenDestination", IoStep::OpenWrite, 1, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kCopy, "WriteDestination", IoStep::Write, 2, "Error writing line to file.",
     TempAfter::Partial},
    {&kCopy, "CloseDestination", IoStep::Close, 2, "Error writing line to file.",
     TempAfter::NewText},

    // WriteIfsHpfs: four lines (writes 1-4, then 5-8).
    {&kWriteIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteIfs, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteIfs, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kWriteIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteIfs, "WriteFile", IoStep::Write, 5, "Error writing entry to file.", TempAfter::NewText},

    // PrependIfsHpfs: five lines (writes 1-5, then 6-10).
    {&kPrependIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kPrependIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kPrependIfs, "WriteFirstLine", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrependIfs, "WriteTemp", IoStep::Write, 3, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrependIfs, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kPrependIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kPrependIfs, "WriteFile", IoStep::Write, 6, "Error writing entry to file.",
     TempAfter::NewText},

    // DeleteIfsHpfs: three lines stay (writes 1-3, then 4-6).
    {&kDeleteIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kDeleteIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kDeleteIfs, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDeleteIfs, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kDeleteIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kDeleteIfs, "WriteFile", IoStep::Write, 4, "Error during write of File.", TempAfter::NewText},

    // WriteCacheRun appending: two lines and the appended one (writes 1-3, then 4-6).
    {&kWriteRun, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteRun, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteRun, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteRun, "WriteAppended", IoStep::Write, 3, "Error writing new entry to temp file.",
     TempAfter::Partial},
    {&kWriteRun, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kWriteRun, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteRun, "WriteFile", IoStep::Write, 4, "Error writing entry to file.", TempAfter::NewText},

    // DeleteCacheRun: three lines stay (writes 1-3, then 4-6).
    {&kDeleteRun, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kDeleteRun, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kDeleteRun, "WriteTemp", IoStep::Write, 3, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDeleteRun, "OpenTempForReading", IoStep::OpenRead, 2, "Error", TempAfter::NewText},
    {&kDeleteRun, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kDeleteRun, "WriteFile", IoStep::Write, 6, "Error during write of File.", TempAfter::NewText},
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.subject->name << " " << row.step << ": \"" << row.message << "\"";
}

class FailureRowTest : public EngineFixture, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(FailureRowTest, ReportsTheStepAndKeepsTheFile) {
    const FailureRow& row = GetParam();
    const Subject& subject = *row.subject;
    Put("CONFIG.SYS", subject.oldText);

    PlanSeamFailure(row.kind, row.nth);
    ResultText result = subject.run(Path("CONFIG.SYS"), Path("~CONFIG.TMP"));
    ASSERT_TRUE(SeamFailureHappened()) << "the operation never made that call";

    EXPECT_EQ(result, row.message);
    EXPECT_EQ(Get("CONFIG.SYS"),
              row.file == FileAfter::OldText ? subject.oldText : subject.newText);
    switch (row.temp) {
        case TempAfter::Absent:
            EXPECT_FALSE(Exists("~CONFIG.TMP"));
            break;
        case TempAfter::Partial: {
            std::string temp = Get("~CONFIG.TMP");
            EXPECT_LT(temp.size(), subject.newText.size());
            EXPECT_EQ(subject.newText.compare(0, temp.size(), temp), 0) << temp;
            break;
        }
        case TempAfter::NewText:
            EXPECT_EQ(Get("~CONFIG.TMP"), subject.newText);
            break;
    }
    std::set<std::string> expected{"CONFIG.SYS"};
    if (row.temp != TempAfter::Absent) {
        expected.insert("~CONFIG.TMP");
    }
    EXPECT_EQ(Names(), expected) << "a new file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureRowTest, ::testing::ValuesIn(kRows), [](const auto& test) {
    return std::string(test.param.subject->name) + "_" + test.param.step;
});

class FailureCleanupTest : public EngineFixture {};

// When even the removal of the unfinished new file fails, the message and the file stay as for
// the first failure.
TEST_F(FailureCleanupTest, FailedRemovalChangesNothingElse) {
    Put("CONFIG.SYS", kConfig);
    PlanSeamFailure(IoStep::Rename, 1);
    AddSeamFailure(IoStep::Remove, 1);
    EXPECT_EQ(DeleteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES="),
              "Error during write of File.");
    EXPECT_TRUE(SeamFailureHappened());
    EXPECT_EQ(Get("CONFIG.SYS"), kConfig);
    EXPECT_EQ(Get("~CONFIG.TMP"), kDelete.newText);
}

// The lookups read only; the HPFS lookups report a file that cannot be opened.
TEST_F(FailureCleanupTest, LookupsOfAFileThatCannotBeOpened) {
    Put("CONFIG.SYS", kHpfs + "FILES=20\r\n");
    std::string file = Path("CONFIG.SYS");
    struct {
        std::function<std::string()> lookup;
        const char* expected;
    } lookups[] = {
        {[&] { return QuerySetting(file, "FILES="); }, ""},
        {[&] { return QuerySettingTail(file, "RUN="); }, ""},
        {[&] { return QueryIfsHpfs(file); }, "Error"},
        {[&] { return QueryCacheRun(file); }, "Error"},
    };
    for (const auto& l : lookups) {
        PlanSeamFailure(IoStep::OpenRead, 1);
        EXPECT_EQ(l.lookup(), l.expected);
        EXPECT_TRUE(SeamFailureHappened());
    }
}

}  // namespace
