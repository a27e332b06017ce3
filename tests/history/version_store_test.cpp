/*
 * Exercises the version store against real folders, so what one keep leaves on the disk is what
 * the next one meets. KeepVersion is given a path and a text and files the text under a number;
 * ListVersions and VersionText read it back, and FolderOf tells where it lies. Several cases then
 * alter that folder by hand between two keeps, which makes the order of their steps matter. The
 * last cases turn to replacing the user's own file and to where the history directory is.
 */
#include "history/version_store.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "history/file_as_read.h"
#include "history_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/file_seam.h"

namespace {

using namespace tollvane::history;
namespace fs = std::filesystem;

using VersionStoreTest = HistoryTest;

TEST_F(VersionStoreTest, KeepsVersionsUnderTheStateFolderNewestFirst) {
    // Hour, minute, second and hundredths come first, then day, month and year: 3, 7, 1993 is 3
    // July, listed below as 1993-07-03.
    tollvane::SetClockOverride(DATETIME{9, 5, 7, 0, 3, 7, 1993, 0, 6});
    const std::string file = FilePath("CONFIG.SYS");
    KeepOutcome first = KeepVersion(file, "BUFFERS=30\r\n", VersionKind::StartOfRun);
    KeepOutcome second = KeepVersion(file, "BUFFERS=50\r\n", VersionKind::Save);
    // Cleared before the assertion, because a failed ASSERT leaves the test at once and would skip
    // a reset placed after it.
    tollvane::SetClockOverride(std::nullopt);
    ASSERT_TRUE(first.added && second.added) << first.reason << second.reason;
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(second.number, 2);
    // rfind with position 0 can match only at the start, so a result of 0 means the folder's path
    // begins with this prefix.
    EXPECT_EQ(FolderOf(file).rfind(StateDir() + "/tollvane/history/", 0), 0u);

    const std::vector<Version> versions = ListVersions(file);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].number, 2);
    EXPECT_EQ(versions[0].kind, VersionKind::Save);
    EXPECT_EQ(versions[1].kind, VersionKind::StartOfRun);
    EXPECT_EQ(versions[1].time, "1993-07-03 09:05:07");
    // The size is that of the text alone: ten characters and the two bytes of the line end.
    EXPECT_EQ(versions[1].size, 12u);
    EXPECT_EQ(VersionText(file, 1), "BUFFERS=30\r\n");
    EXPECT_EQ(VersionText(file, 2), "BUFFERS=50\r\n");
    EXPECT_EQ(VersionText(file, 3), std::nullopt);
}

TEST_F(VersionStoreTest, TheSameTextAsTheNewestKeepsNothingNew) {
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "A\r\n", VersionKind::StartOfRun).added);
    // An unchanged text counts as kept but not as added, and the outcome carries the number of the
    // version that already holds it.
    const KeepOutcome again = KeepVersion(file, "A\r\n", VersionKind::Save);
    EXPECT_TRUE(again.kept);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.number, 1);
    // Only the newest counts: a text seen earlier but not last is kept again.
    ASSERT_TRUE(KeepVersion(file, "B\r\n", VersionKind::Save).added);
    EXPECT_TRUE(KeepVersion(file, "A\r\n", VersionKind::Save).added);
    EXPECT_EQ(ListVersions(file).size(), 3u);
}

// A text of many pieces is compared to its last byte.
TEST_F(VersionStoreTest, ALargeTextDifferingInItsLastByteIsKeptAgain) {
    const std::string file = FilePath("CONFIG.SYS");
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) {
        text += "SET APP" + std::to_string(i) + "DIR=D:\\APPS\r\n";
    }
    ASSERT_TRUE(KeepVersion(file, text, VersionKind::StartOfRun).added);
    // The copy has equal bytes at another address, so it is the content that must match.
    EXPECT_FALSE(KeepVersion(file, std::string(text), VersionKind::Save).added);
    std::string changed = text;
    // The last byte is the final line feed. Overwriting it leaves the length as it was, so a
    // comparison of sizes, or of the first pieces only, would miss the change.
    changed.back() = 'X';
    EXPECT_TRUE(KeepVersion(file, changed, VersionKind::Save).added);
    EXPECT_EQ(VersionText(file, 2), changed);
    EXPECT_FALSE(KeepVersion(file, changed, VersionKind::Save).added);
}

// The newest version's text is remembered between keeps, but never over the version file as
// it stands: another program's newer version, or the newest put back by a Restore of another
// run under the same number, is what the next text is compared with.
TEST_F(VersionStoreTest, TheNewestIsComparedAsItStandsOnTheDisk) {
    const std::string file = FilePath("CONFIG.SYS");
    // Texts held in memory, as the engine holds a file's text, so that keeps remember them.
    const auto a = std::make_shared<const std::string>("A\r\n");
    const auto b = std::make_shared<const std::string>("B\r\n");
    ASSERT_TRUE(KeepVersion(file, *a, VersionKind::StartOfRun, a).added);
    EXPECT_FALSE(KeepVersion(file, *a, VersionKind::Save, a).added);
    // The same text without a shared holder must also be found equal to the newest version.
    EXPECT_FALSE(KeepVersion(file, "A\r\n", VersionKind::Save).added);
    const std::string folder = FolderOf(file);
    // A version file ends with its text, so cutting three bytes takes off "A\r\n" and leaves what
    // stands before it. The new text is three bytes long too, so the file keeps its size.
    const std::string one = Read(folder + "/00000001.ver");
    // The same number, now holding another text of the same size (put in place, as versions
    // are written).
    Write(folder + "/new", one.substr(0, one.size() - 3) + "B\r\n");
    // The rename puts a different file under the old name in one step; number and size do not
    // change, so neither can reveal that a remembered text is out of date.
    fs::rename(folder + "/new", folder + "/00000001.ver");
    ASSERT_EQ(VersionText(file, 1), "B\r\n");
    // Version 1 now holds B, so A is new again and becomes version 2.
    EXPECT_TRUE(KeepVersion(file, *a, VersionKind::Save, a).added);
    // A newer version written beside this run.
    Write(folder + "/00000003.ver", Read(folder + "/00000001.ver"));
    // Version 3 is a copy of version 1 and so holds B. Compared with version 2, the last one this
    // run wrote, B would wrongly be added.
    const KeepOutcome again = KeepVersion(file, *b, VersionKind::Save, b);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.number, 3);
    EXPECT_TRUE(KeepVersion(file, *a, VersionKind::Save, a).added);
}

TEST_F(VersionStoreTest, EachFileHasItsOwnHistoryKeyedByItsHostPath) {
    // None of the three files is written here: a history needs only the path and the text.
    fs::create_directories(FilePath("a b"));
    const std::string config = FilePath("a b/CONFIG.SYS");
    // If a space became %20 while a percent sign stayed as it is, both paths would give one folder
    // name and the two files would mix their versions.
    const std::string other = FilePath("a%20b/CONFIG.SYS");  // escapes must not collide
    const std::string autoexec = FilePath("AUTOEXEC.BAT");
    ASSERT_TRUE(KeepVersion(config, "config", VersionKind::Save).added);
    ASSERT_TRUE(KeepVersion(other, "other", VersionKind::Save).added);
    ASSERT_TRUE(KeepVersion(autoexec, "autoexec", VersionKind::Save).added);
    EXPECT_EQ(VersionText(config, 1), "config");
    EXPECT_EQ(VersionText(other, 1), "other");
    EXPECT_EQ(VersionText(autoexec, 1), "autoexec");
    EXPECT_NE(FolderOf(config), FolderOf(other));
}

TEST_F(VersionStoreTest, ALinkAndItsFileShareOneHistory) {
    const std::string file = FilePath("CONFIG.SYS");
    Write(file, "x");
    // The file is written first, so the link has a target to resolve to.
    fs::create_symlink(file, FilePath("link.sys"));
    EXPECT_EQ(HostFileOf(FilePath("link.sys")), HostFileOf(file));
}

TEST_F(VersionStoreTest, AVeryLongPathGetsAFolderNameTheSystemTakes) {
    std::string dir = FilePath("");
    for (int i = 0; i < 6; ++i) {
        // Each directory name is 60 letters, which a file system takes, but the six together pass
        // 360 characters, too many for one folder name made from the whole path.
        dir += std::string(60, static_cast<char>('a' + i)) + "/";
    }
    const std::string file = dir + "CONFIG.SYS";
    const KeepOutcome kept = KeepVersion(file, "long", VersionKind::Save);
    ASSERT_TRUE(kept.added) << kept.reason;
    EXPECT_LT(fs::path(FolderOf(file)).filename().string().size(), 255u);
    EXPECT_EQ(VersionText(file, 1), "long");
}

TEST_F(VersionStoreTest, KeepsOnlyTheNewestHundred) {
    const std::string file = FilePath("CONFIG.SYS");
    for (int i = 1; i <= 103; ++i) {
        // The number makes each text differ from the one before; a repeated text would add nothing
        // and the count would fall short.
        ASSERT_TRUE(KeepVersion(file, "text " + std::to_string(i), VersionKind::Save).added);
    }
    const std::vector<Version> versions = ListVersions(file);
    ASSERT_EQ(versions.size(), kKeptVersions);
    EXPECT_EQ(versions.front().number, 103);
    // Versions 4 to 103 are the hundred that stay; 1 to 3 have been dropped.
    EXPECT_EQ(versions.back().number, 4);
    EXPECT_EQ(VersionText(file, 3), std::nullopt);
    EXPECT_EQ(VersionText(file, 4), "text 4");
}

TEST_F(VersionStoreTest, CorruptVersionsArePassedOverAndNumbersAreNotReused) {
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "good one", VersionKind::Save).added);
    ASSERT_TRUE(KeepVersion(file, "good two", VersionKind::Save).added);
    const std::string folder = FolderOf(file);
    // Cut short, a header that is not ours, and a stray file.
    std::string two = Read(folder + "/00000002.ver");
    Write(folder + "/00000002.ver", two.substr(0, two.size() - 3));
    Write(folder + "/00000003.ver", "not a version at all");
    Write(folder + "/notes.txt", "mine");
    const std::vector<Version> versions = ListVersions(file);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].number, 1);
    EXPECT_EQ(VersionText(file, 2), std::nullopt);
    // The newest whole version is what a new text is compared with; the next number is past
    // every file of the folder.
    EXPECT_FALSE(KeepVersion(file, "good one", VersionKind::Save).added);
    // Only version 1 is listed, yet the damaged files 2 and 3 still hold their numbers, so the
    // next is 4.
    const KeepOutcome next = KeepVersion(file, "good three", VersionKind::Save);
    EXPECT_EQ(next.number, 4);
    EXPECT_EQ(Read(folder + "/notes.txt"), "mine");
}

TEST_F(VersionStoreTest, AFolderOfAnotherFileIsLeftAlone) {
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "mine", VersionKind::Save).added);
    // Taken now, because FolderOf goes by what is on the disk and gives another folder once "path"
    // has been changed.
    const std::string folder = FolderOf(file);
    // Its "path" names another file now: the versions in it are not this file's.
    Write(folder + "/path", "/somewhere/else\n");
    EXPECT_TRUE(ListVersions(file).empty());
    const KeepOutcome kept = KeepVersion(file, "new", VersionKind::Save);
    ASSERT_TRUE(kept.added) << kept.reason;
    EXPECT_NE(FolderOf(file), folder);
    // The other file's version must survive the keep, neither overwritten nor removed.
    EXPECT_EQ(Read(folder + "/00000001.ver").find("mine") != std::string::npos, true);
    ASSERT_EQ(ListVersions(file).size(), 1u);
    // The new folder starts its own numbering at 1.
    EXPECT_EQ(VersionText(file, 1), "new");
}

TEST_F(VersionStoreTest, AHistoryThatCannotBeWrittenSaysWhy) {
    fs::create_directories(StateDir());
    // A plain file in the way stops the folder from being made even for root, whom permission bits
    // would not hold back.
    Write(StateDir() + "/tollvane", "a file where the folder should be");
    const KeepOutcome kept = KeepVersion(FilePath("CONFIG.SYS"), "text", VersionKind::Save);
    EXPECT_FALSE(kept.kept);
    EXPECT_FALSE(kept.reason.empty());
}

TEST_F(VersionStoreTest, AVersionIsWrittenWholeOrNotAtAll) {
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "first", VersionKind::Save).added);
    {
        // The failure lasts until the end of this block, so the checks after it run with normal
        // input and output.
        tollvane::ScopedSeamFailure failure(tollvane::IoStep::Write, 1, ENOSPC);
        const KeepOutcome kept = KeepVersion(file, "second", VersionKind::Save);
        EXPECT_FALSE(kept.kept);
        EXPECT_NE(kept.reason.find("No space left on device"), std::string::npos) << kept.reason;
    }
    EXPECT_EQ(ListVersions(file).size(), 1u);
    // Any other name would be a partly written file left behind by the failed keep.
    for (const auto& entry : fs::directory_iterator(FolderOf(file))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "path" || name == "00000001.ver") << name;
    }
}

TEST_F(VersionStoreTest, ReplacingAFileKeepsItsModeAndRefusesAChangedFile) {
    const std::string file = FilePath("CONFIG.SYS");
    Write(file, "old");
    ::chmod(file.c_str(), 0640);
    std::optional<FileAsRead> read = ReadFileText(file);
    ASSERT_TRUE(read && read->exists);
    EXPECT_EQ(read->bytes(), "old");
    // An empty string means success; anything else is the reason for refusing.
    EXPECT_EQ(ReplaceFileText(file, *read, "new"), "");
    EXPECT_EQ(Read(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions to compare.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Another program wrote the file after it was read: its text stays.
    read = ReadFileText(file);
    // The longer text changes the file's size, so the change shows even if both writes get the
    // same time stamp.
    Write(file, "another program's longer text");
    EXPECT_NE(ReplaceFileText(file, *read, "mine"), "");
    EXPECT_EQ(Read(file), "another program's longer text");
}

TEST_F(VersionStoreTest, HistoryDirectoryFallsBackToHome) {
    unsetenv("XDG_STATE_HOME");
    const char* home = getenv("HOME");
    EXPECT_EQ(HistoryDirectory(), std::string(home ? home : "") + "/.local/state/tollvane/history");
    // A relative path is passed over just like an unset variable, so the history does not depend
    // on the directory the program was started in.
    setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(HistoryDirectory(), std::string(home ? home : "") + "/.local/state/tollvane/history");
}

}  // namespace
