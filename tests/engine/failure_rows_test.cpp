// Every step that can fail, made to fail through the I/O seam: the message that the operation
// returns, and what the file and the temporary file hold afterwards. After any failure the file
// holds its old text or its complete new text, and no new file is left beside it. The rows give
// each step's message; the sweep below makes every call of every kind fail in turn.

#include <cstring>
#include <functional>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::AddSeamFailure;
using tollvane::engine::ClearSeamFailure;
using tollvane::engine::IoStep;
using tollvane::engine::kIoStepKinds;
using tollvane::engine::PlanSeamFailure;
using tollvane::engine::SeamCallCount;
using tollvane::engine::SeamFailureHappened;

namespace {

using Operation = std::function<ResultText(const std::string& file, const std::string& temp)>;

// An operation with the file it runs on and the text it makes of it.
struct Subject {
    const char* name;
    Operation run;
    std::string oldText;
    std::string newText;
    std::set<std::string> messages;  // every message the operation gives
};

const std::set<std::string> kWriteTexts{"Error", "Error during write of Temp file.",
                                        "Error writing new entry to temp file.",
                                        "Error writing entry to file."};
const std::set<std::string> kDeleteTexts{
    "Error opening file for reading.",  "Error opening temp file for writing.",
    "Error during write of Temp file.", "Error Opening temp file for reading.",
    "Error deleting entry from file.",  "Error during write of File."};
const std::set<std::string> kCopyTexts{"Error", "Error opening temp file for writing.",
                                       "Error writing line to file."};
const std::set<std::string> kHpfsDeleteTexts{"Error", "Error during write of Temp file.",
                                             "Error during write of File."};

const std::string kConfig = "REM x\r\nSET DELDIR=C:\\DEL\r\nFILES=20\r\n";
const std::string kHpfs =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n"
    "ifs=c:\\os2\\cdfs.ifs /q\r\n"
    "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n"
    "run=c:\\os2\\other.exe\r\n";
const std::string kNoCache = "IFS=C:\\OS2\\HPFS.IFS\r\nrun=c:\\os2\\other.exe\r\n";

const Subject kWriteReplace{"WriteSettingReplace",
                            [](auto& f, auto& t) { return WriteSetting(f, t, "FILES=", "40"); },
                            kConfig, "REM x\r\nSET DELDIR=C:\\DEL\r\nFILES=40\r\n", kWriteTexts};
const Subject kWriteAppend{"WriteSettingAppend",
                           [](auto& f, auto& t) { return WriteSetting(f, t, "BUFFERS=", "50"); },
                           kConfig, kConfig + "BUFFERS=50\r\n", kWriteTexts};
const Subject kDelete{"DeleteSetting",
                      [](auto& f, auto& t) { return DeleteSetting(f, t, "FILES="); }, kConfig,
                      "REM x\r\nSET DELDIR=C:\\DEL\r\n", kDeleteTexts};
const Subject kPrepend{"PrependLine",
                       [](auto& f, auto& t) { return PrependLine(f, t, "REM ", "new"); }, kConfig,
                       "REM new\r\n" + kConfig, kWriteTexts};
const Subject kCopy{"CopyTextFile", [](auto& f, auto& t) { return CopyTextFile(f, t); }, kConfig,
                    kConfig, kCopyTexts};
const Subject kWriteIfs{"WriteIfsHpfs",
                        [](auto& f, auto& t) { return WriteIfsHpfs(f, t, "HPFS.IFS /C:2"); }, kHpfs,
                        "IFS=HPFS.IFS /C:2\r\nifs=c:\\os2\\cdfs.ifs /q\r\n"
                        "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nrun=c:\\os2\\other.exe\r\n",
                        kWriteTexts};
const Subject kPrependIfs{"PrependIfsHpfs",
                          [](auto& f, auto& t) { return PrependIfsHpfs(f, t, "HPFS.IFS"); }, kHpfs,
                          "IFS=HPFS.IFS\r\n" + kHpfs, kWriteTexts};
const Subject kDeleteIfs{"DeleteIfsHpfs", [](auto& f, auto& t) { return DeleteIfsHpfs(f, t); },
                         kHpfs,
                         "ifs=c:\\os2\\cdfs.ifs /q\r\n"
                         "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nrun=c:\\os2\\other.exe\r\n",
                         kHpfsDeleteTexts};
const Subject kWriteRun{
    "WriteCacheRun", [](auto& f, auto& t) { return WriteCacheRun(f, t, "CACHE.EXE /L"); }, kNoCache,
    "IFS=C:\\OS2\\HPFS.IFS\r\nrun=c:\\os2\\other.exe\r\nRUN=CACHE.EXE /L\r\n", kWriteTexts};
const Subject kDeleteRun{"DeleteCacheRun", [](auto& f, auto& t) { return DeleteCacheRun(f, t); },
                         kHpfs,
                         "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nifs=c:\\os2\\cdfs.ifs /q\r\n"
                         "run=c:\\os2\\other.exe\r\n",
                         kHpfsDeleteTexts};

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

// Call counts for a rewrite of a small file. OpenRead 1 opens the file (and Lock 1 locks it);
// Read 1 and 2 read the file (data, end). OpenWrite 1 makes the temporary file (Lock 2 locks
// it), OpenWrite 2 checks that the file may be written; CreateNew 1 makes the new file (Lock 3).
// Close 1 closes the written temporary file, Close 2 the check, Close 3 the new file once it
// stands in the file's place, Close 4 the file and so its lock. Lines are written in large
// writes: pass one writes each run of lines of one kind (a first line put in front, the file's
// lines, an appended statement) in a write of its own, pass two the whole new text in one.
const FailureRow kRows[] = {
    // WriteSetting: three lines, one replaced (write 1, then 2).
    {&kWriteReplace, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "LockFile", IoStep::Lock, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "ReadFile", IoStep::Read, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteReplace, "LockTemp", IoStep::Lock, 2, "Error", TempAfter::Absent},
    {&kWriteReplace, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteReplace, "CloseTemp", IoStep::Close, 1, "Error during write of Temp file.",
     TempAfter::NewText},
    {&kWriteReplace, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteReplace, "CreateNewFile", IoStep::CreateNew, 1, "Error", TempAfter::NewText},
    {&kWriteReplace, "LockNewFile", IoStep::Lock, 3, "Error", TempAfter::NewText},
    {&kWriteReplace, "GivePermissions", IoStep::Chmod, 1, "Error", TempAfter::NewText},
    {&kWriteReplace, "WriteFile", IoStep::Write, 2, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "SyncNewFile", IoStep::Fsync, 1, "Error writing entry to file.",
     TempAfter::NewText},
    {&kWriteReplace, "RenameNewFile", IoStep::Rename, 1, "Error writing entry to file.",
     TempAfter::NewText},
    // The file already holds its new text; only its arrival on the disk is not confirmed.
    {&kWriteReplace, "CloseNewFile", IoStep::Close, 3, "Error writing entry to file.",
     TempAfter::NewText, FileAfter::NewText},
    {&kWriteReplace, "SyncDirectory", IoStep::SyncDir, 1, "Error writing entry to file.",
     TempAfter::NewText, FileAfter::NewText},
    // Closing a file that was only read, or only checked, loses nothing.
    {&kWriteReplace, "CloseCheck", IoStep::Close, 2, "", TempAfter::NewText, FileAfter::NewText},
    {&kWriteReplace, "CloseLockedFile", IoStep::Close, 4, "", TempAfter::NewText,
     FileAfter::NewText},

    // WriteSetting appending: three lines and one appended (writes 1 and 2, then 3).
    {&kWriteAppend, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteAppend, "WriteAppended", IoStep::Write, 2, "Error writing new entry to temp file.",
     TempAfter::Partial},
    {&kWriteAppend, "CloseTempAfterAppended", IoStep::Close, 1,
     "Error writing new entry to temp file.", TempAfter::NewText},
    {&kWriteAppend, "WriteFile", IoStep::Write, 3, "Error writing entry to file.",
     TempAfter::NewText},

    // DeleteSetting: two lines stay (write 1, then 2).
    {&kDelete, "OpenFile", IoStep::OpenRead, 1, "Error opening file for reading.",
     TempAfter::Absent},
    {&kDelete, "LockFile", IoStep::Lock, 1, "Error opening file for reading.", TempAfter::Absent},
    {&kDelete, "ReadFile", IoStep::Read, 2, "Error opening file for reading.", TempAfter::Absent},
    {&kDelete, "OpenTemp", IoStep::OpenWrite, 1, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kDelete, "LockTemp", IoStep::Lock, 2, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kDelete, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDelete, "CloseTemp", IoStep::Close, 1, "Error during write of Temp file.",
     TempAfter::NewText},
    {&kDelete, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "CreateNewFile", IoStep::CreateNew, 1, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "LockNewFile", IoStep::Lock, 3, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "GivePermissions", IoStep::Chmod, 1, "Error deleting entry from file.",
     TempAfter::NewText},
    {&kDelete, "WriteFile", IoStep::Write, 2, "Error during write of File.", TempAfter::NewText},
    {&kDelete, "SyncNewFile", IoStep::Fsync, 1, "Error during write of File.", TempAfter::NewText},
    {&kDelete, "RenameNewFile", IoStep::Rename, 1, "Error during write of File.",
     TempAfter::NewText},
    {&kDelete, "CloseNewFile", IoStep::Close, 3, "Error during write of File.", TempAfter::NewText,
     FileAfter::NewText},
    {&kDelete, "SyncDirectory", IoStep::SyncDir, 1, "Error during write of File.",
     TempAfter::NewText, FileAfter::NewText},

    // PrependLine: the new first line, then three lines (writes 1 and 2, then 3).
    {&kPrepend, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kPrepend, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kPrepend, "WriteFirstLine", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrepend, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrepend, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kPrepend, "WriteFile", IoStep::Write, 3, "Error writing entry to file.", TempAfter::NewText},

    // CopyTextFile: the source is read (OpenRead 1, Read 1-2, Close 1); the destination (here
    // the temporary file's name) is new, so it is made as a new file (CreateNew 1, Lock 1),
    // written (write 1), synced and renamed into place. It appears whole or not at all.
    {&kCopy, "OpenSource", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kCopy, "ReadSource", IoStep::Read, 1, "Error", TempAfter::Absent},
    {&kCopy, "CreateDestination", IoStep::CreateNew, 1, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kCopy, "LockDestination", IoStep::Lock, 1, "Error opening temp file for writing.",
     TempAfter::Absent},
    {&kCopy, "WriteDestination", IoStep::Write, 1, "Error writing line to file.",
     TempAfter::Absent},
    {&kCopy, "SyncDestination", IoStep::Fsync, 1, "Error writing line to file.", TempAfter::Absent},
    {&kCopy, "RenameDestination", IoStep::Rename, 1, "Error writing line to file.",
     TempAfter::Absent},
    {&kCopy, "CloseDestination", IoStep::Close, 2, "Error writing line to file.",
     TempAfter::NewText},

    // WriteIfsHpfs: four lines (write 1, then 2).
    {&kWriteIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteIfs, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteIfs, "WriteFile", IoStep::Write, 2, "Error writing entry to file.", TempAfter::NewText},

    // PrependIfsHpfs: the new first line, then four lines (writes 1 and 2, then 3).
    {&kPrependIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kPrependIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kPrependIfs, "WriteFirstLine", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrependIfs, "WriteTemp", IoStep::Write, 2, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kPrependIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kPrependIfs, "WriteFile", IoStep::Write, 3, "Error writing entry to file.",
     TempAfter::NewText},

    // DeleteIfsHpfs: three lines stay (write 1, then 2).
    {&kDeleteIfs, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kDeleteIfs, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kDeleteIfs, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDeleteIfs, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kDeleteIfs, "WriteFile", IoStep::Write, 2, "Error during write of File.", TempAfter::NewText},

    // WriteCacheRun appending: two lines and the appended one (writes 1 and 2, then 3).
    {&kWriteRun, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kWriteRun, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kWriteRun, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kWriteRun, "WriteAppended", IoStep::Write, 2, "Error writing new entry to temp file.",
     TempAfter::Partial},
    {&kWriteRun, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kWriteRun, "WriteFile", IoStep::Write, 3, "Error writing entry to file.", TempAfter::NewText},

    // DeleteCacheRun: three lines stay (write 1, then 2).
    {&kDeleteRun, "OpenFile", IoStep::OpenRead, 1, "Error", TempAfter::Absent},
    {&kDeleteRun, "OpenTemp", IoStep::OpenWrite, 1, "Error", TempAfter::Absent},
    {&kDeleteRun, "WriteTemp", IoStep::Write, 1, "Error during write of Temp file.",
     TempAfter::Partial},
    {&kDeleteRun, "OpenFileForWriting", IoStep::OpenWrite, 2, "Error", TempAfter::NewText},
    {&kDeleteRun, "WriteFile", IoStep::Write, 2, "Error during write of File.", TempAfter::NewText},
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

    // Beside the message, what failed: the file's or the temporary file's path and a reason.
    const FailureDetail& detail = LastFailureDetail();
    if (result.empty()) {
        EXPECT_TRUE(detail.file.empty() && detail.hostPath.empty() && detail.reason.empty());
    } else {
        EXPECT_TRUE(detail.file == Path("CONFIG.SYS") || detail.file == Path("~CONFIG.TMP"))
            << detail.file;
        EXPECT_EQ(detail.hostPath, detail.file);
        EXPECT_FALSE(detail.reason.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureRowTest, ::testing::ValuesIn(kRows), [](const auto& test) {
    return std::string(test.param.subject->name) + "_" + test.param.step;
});

class FailureCleanupTest : public EngineFixture {};

const Subject* const kSubjects[] = {&kWriteReplace, &kWriteAppend, &kDelete,     &kPrepend,
                                    &kCopy,         &kWriteIfs,    &kPrependIfs, &kDeleteIfs,
                                    &kWriteRun,     &kDeleteRun};

// Every call of every kind that an operation makes, made to fail in turn, with and without a
// temporary file left from before: the file holds its old or its new text (a copy's destination
// its old text, or none, or the new one), the result is one of the operation's messages (or
// success, when only a file that was read could not be closed), and nothing but the temporary
// file is left beside it.
TEST_F(FailureCleanupTest, EveryCallFailingLeavesOldOrNewText) {
    const std::string leftover = "left over\r\n";
    for (bool withLeftover : {false, true}) {
        for (const Subject* subject : kSubjects) {
            auto setUp = [&] {
                std::filesystem::remove(Path("~CONFIG.TMP"));
                if (withLeftover) {
                    Put("~CONFIG.TMP", leftover);
                }
                Put("CONFIG.SYS", subject->oldText);
            };
            setUp();
            PlanSeamFailure(IoStep::OpenRead, 1000000);  // counts only
            ASSERT_EQ(subject->run(Path("CONFIG.SYS"), Path("~CONFIG.TMP")), "") << subject->name;
            int counts[kIoStepKinds];
            for (std::size_t kind = 0; kind < kIoStepKinds; ++kind) {
                counts[kind] = SeamCallCount(static_cast<IoStep>(kind));
            }
            EXPECT_GT(counts[static_cast<std::size_t>(IoStep::Lock)], 0) << subject->name;
            for (std::size_t kind = 0; kind < kIoStepKinds; ++kind) {
                for (int nth = 1; nth <= counts[kind]; ++nth) {
                    SCOPED_TRACE(std::string(subject->name) + " kind " + std::to_string(kind) +
                                 " call " + std::to_string(nth) +
                                 (withLeftover ? " with a left-over temporary file" : ""));
                    setUp();
                    PlanSeamFailure(static_cast<IoStep>(kind), nth, ENOSPC);
                    ResultText result = subject->run(Path("CONFIG.SYS"), Path("~CONFIG.TMP"));
                    ASSERT_TRUE(SeamFailureHappened());
                    ClearSeamFailure();
                    const std::string now = Get("CONFIG.SYS");
                    std::string changed = now;
                    if (subject == &kCopy) {
                        EXPECT_EQ(now, subject->oldText);
                        changed = Get("~CONFIG.TMP");
                        if (changed != subject->newText) {
                            EXPECT_EQ(Exists("~CONFIG.TMP"), withLeftover);
                        }
                        EXPECT_TRUE(changed == subject->newText ||
                                    changed == (withLeftover ? leftover : ""))
                            << changed;
                    } else {
                        EXPECT_TRUE(now == subject->oldText || now == subject->newText) << now;
                    }
                    if (result.empty()) {
                        EXPECT_EQ(changed, subject->newText);
                    } else {
                        EXPECT_EQ(subject->messages.count(result), 1u) << result;
                        EXPECT_FALSE(LastFailureDetail().reason.empty());
                    }
                    std::set<std::string> names = Names();
                    names.erase("~CONFIG.TMP");
                    EXPECT_EQ(names, std::set<std::string>{"CONFIG.SYS"});
                }
            }
        }
    }
}

// When even the removal of the unfinished new file fails, the message and the file stay as for
// the first failure; the next change removes what was left.
TEST_F(FailureCleanupTest, FailedRemovalChangesNothingElse) {
    Put("CONFIG.SYS", kConfig);
    PlanSeamFailure(IoStep::Rename, 1);
    AddSeamFailure(IoStep::Remove, 1);
    EXPECT_EQ(DeleteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES="),
              "Error during write of File.");
    EXPECT_TRUE(SeamFailureHappened());
    EXPECT_EQ(Get("CONFIG.SYS"), kConfig);
    EXPECT_EQ(Get("~CONFIG.TMP"), kDelete.newText);
    EXPECT_EQ(Names().size(), 3u);

    ClearSeamFailure();
    ASSERT_EQ(DeleteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES="), "");
    EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
}

// A temporary file left from an earlier change that cannot be removed: the change stops there.
TEST_F(FailureCleanupTest, LeftOverTempThatCannotBeRemoved) {
    Put("CONFIG.SYS", kConfig);
    Put("~CONFIG.TMP", "left over");
    PlanSeamFailure(IoStep::Remove, 1, EACCES);
    EXPECT_EQ(DeleteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES="),
              "Error opening temp file for writing.");
    EXPECT_TRUE(SeamFailureHappened());
    EXPECT_EQ(Get("CONFIG.SYS"), kConfig);
    EXPECT_EQ(LastFailureDetail().file, Path("~CONFIG.TMP"));
    EXPECT_EQ(LastFailureDetail().reason, std::strerror(EACCES));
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
