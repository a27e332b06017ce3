// The history as an attacker or an unlucky user meets it: links planted at the names it
// writes, folders that others may write, a full disk, numbers past eight digits, files left by
// a killed write, and folders of another user.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "history/file_as_read.h"
#include "history/version_store.h"
#include "history_fixture.h"
#include "platform/base/file_seam.h"

namespace {

using namespace tollvane::history;
namespace fs = std::filesystem;

using HostileHistoryTest = HistoryTest;

// A link planted where the next version, or a new folder's "path" file, is to be written is
// never followed: nothing is created where it leads, and the version is kept under a name of
// its own.
TEST_F(HostileHistoryTest, ALinkAtTheNextNameIsNeverFollowed) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> plant;  // the link's name
    };
    const Case cases[] = {
        {"the next version", [](const std::string& f) { return f + "/00000002.ver"; }},
        {"a version far ahead", [](const std::string& f) { return f + "/100000000.ver"; }},
    };
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "A\r\n", VersionKind::StartOfRun).kept);
    const std::string folder = FolderOf(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = root_ + "/elsewhere";
        const std::string link = c.plant(folder);
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        const KeepOutcome kept = KeepVersion(file, std::string("B") + c.name, VersionKind::Save);
        EXPECT_TRUE(kept.added) << kept.reason;
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(VersionText(file, kept.number), std::string("B") + c.name);
        fs::remove(link);
    }
}

// The history's folder and a file's version folder must be the user's own and writable by no
// one else; else no version is kept, none is read, and the reason names the folder.
TEST_F(HostileHistoryTest, AFolderThatOthersMayWriteKeepsNoVersion) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& history, const std::string& folder)> open;
        const char* reason;
    };
    const Case cases[] = {
        {"the history's folder, by everyone",
         [](auto& h, auto&) {
             ::chmod(h.c_str(), 0777);
             return h;
         },
         "may be written by every user"},
        {"the file's folder, by everyone",
         [](auto&, auto& f) {
             ::chmod(f.c_str(), 0707);
             return f;
         },
         "may be written by every user"},
    };
    const std::string file = FilePath("CONFIG.SYS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(KeepVersion(file, "A\r\n", VersionKind::StartOfRun).kept);
        const std::string opened = c.open(HistoryDirectory(), FolderOf(file));
        const KeepOutcome kept = KeepVersion(file, "B\r\n", VersionKind::Save);
        EXPECT_FALSE(kept.kept);
        EXPECT_EQ(kept.reason, opened + " " + c.reason);
        EXPECT_TRUE(ListVersions(file).empty());
        EXPECT_EQ(VersionText(file, 1), std::nullopt);
        ::chmod(opened.c_str(), 0700);
    }
}

// A full disk when a new folder is named leaves no folder behind, however often it happens, and
// the history works again once there is room.
TEST_F(HostileHistoryTest, AFullDiskNeverDisablesTheHistory) {
    const std::string file = FilePath("CONFIG.SYS");
    for (int start = 0; start < 12; ++start) {
        tollvane::ScopedSeamFailure full(tollvane::IoStep::Write, 1, ENOSPC);
        EXPECT_FALSE(KeepVersion(file, "A\r\n", VersionKind::StartOfRun).kept);
    }
    // A folder that an earlier program left empty is taken again.
    fs::create_directories(HistoryDirectory() + "/" + fs::path(FolderOf(file)).filename().string());
    ::chmod(FolderOf(file).c_str(), 0700);
    const KeepOutcome kept = KeepVersion(file, "A\r\n", VersionKind::StartOfRun);
    EXPECT_TRUE(kept.added) << kept.reason;
    EXPECT_EQ(fs::path(FolderOf(file)).filename().string().find('~'), std::string::npos);
    std::size_t folders = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(HistoryDirectory())) {
        ++folders;
    }
    EXPECT_EQ(folders, 1u);
}

// Past 99999999 the numbers go on in wider names, listed in their order.
TEST_F(HostileHistoryTest, NumbersGoOnPastEightDigits) {
    const std::string file = FilePath("CONFIG.SYS");
    ASSERT_TRUE(KeepVersion(file, "A\r\n", VersionKind::StartOfRun).kept);
    fs::rename(FolderOf(file) + "/00000001.ver", FolderOf(file) + "/99999999.ver");
    const KeepOutcome kept = KeepVersion(file, "B\r\n", VersionKind::Save);
    ASSERT_TRUE(kept.added) << kept.reason;
    EXPECT_EQ(kept.number, 100000000);
    EXPECT_TRUE(fs::exists(FolderOf(file) + "/100000000.ver"));
    ASSERT_TRUE(KeepVersion(file, "C\r\n", VersionKind::Save).added);
    const std::vector<Version> versions = ListVersions(file);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].number, 100000001);
    EXPECT_EQ(versions[1].number, 100000000);
    EXPECT_EQ(versions[2].number, 99999999);
    EXPECT_EQ(VersionText(file, 100000000), "B\r\n");
    // A name with a leading zero beyond the eight digits is not a version.
    fs::copy(FolderOf(file) + "/100000000.ver", FolderOf(file) + "/0100000002.ver");
    EXPECT_EQ(ListVersions(file).size(), 3u);
}

// A temporary file that a killed write left in any version folder is removed at the next keep,
// of any file; one that a running write still holds locked stays.
TEST_F(HostileHistoryTest, LeftoversOfAKilledWriteGoAtTheNextKeep) {
    const std::string config = FilePath("CONFIG.SYS");
    const std::string autoexec = FilePath("AUTOEXEC.BAT");
    ASSERT_TRUE(KeepVersion(config, "A\r\n", VersionKind::StartOfRun).kept);
    const std::string left = FolderOf(config) + "/~TVK1LLD.TMP";
    Write(left, std::string(100000, 'x'));
    ASSERT_TRUE(KeepVersion(autoexec, "B\r\n", VersionKind::StartOfRun).kept);
    EXPECT_FALSE(fs::exists(left));
}

// The keeps of one start or one Save look for leftovers once, at the first of them (a new
// version's own write still clears its folder); the next keep after they have ended looks again.
TEST_F(HostileHistoryTest, KeepsOfOneSaveLookForLeftoversOnce) {
    const std::string config = FilePath("CONFIG.SYS");
    const std::string autoexec = FilePath("AUTOEXEC.BAT");
    ASSERT_TRUE(KeepVersion(config, "A\r\n", VersionKind::StartOfRun).kept);
    ASSERT_TRUE(KeepVersion(autoexec, "B\r\n", VersionKind::StartOfRun).kept);
    const std::string left = FolderOf(autoexec) + "/~TVK1LLD.TMP";
    {
        const LeftoversScope save;
        Write(left, "x");
        ASSERT_TRUE(KeepVersion(config, "C\r\n", VersionKind::Save).kept);
        EXPECT_FALSE(fs::exists(left));
        Write(left, "x");
        ASSERT_TRUE(KeepVersion(config, "D\r\n", VersionKind::Save).kept);
        EXPECT_TRUE(fs::exists(left));
    }
    ASSERT_TRUE(KeepVersion(config, "E\r\n", VersionKind::Save).kept);
    EXPECT_FALSE(fs::exists(left));
}

// A folder of another user at the file's name is passed over, a folder of this user's own is
// used, and the search says which folder was passed over and why.
TEST_F(HostileHistoryTest, AFolderOfAnotherUserIsPassedOverAndTold) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of another user can be made only as root";
    }
    const std::string file = FilePath("CONFIG.SYS");
    const std::string theirs = FirstFolderName(file);
    fs::create_directories(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    const KeepOutcome kept = KeepVersion(file, "A\r\n", VersionKind::StartOfRun);
    ASSERT_TRUE(kept.added) << kept.reason;
    EXPECT_EQ(FolderOf(file), theirs + "~1");
    const FolderSearch search = FindFolder(file);
    ASSERT_EQ(search.passedOver.size(), 1u);
    EXPECT_EQ(search.passedOver[0].folder, theirs);
    EXPECT_EQ(search.passedOver[0].why, "it belongs to another user (uid 65534)");
}

}  // namespace
