// How the file is put in place: its links and permission bits are kept, and a file that may not
// be written, or whose directory cannot take a new file, is left as it is.

#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::IoStep;
using tollvane::engine::PlanSeamFailure;

namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public EngineFixture {
  protected:
    mode_t ModeOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat(Path(name).c_str(), &info), 0);
        return info.st_mode & 07777;
    }
};

TEST_F(FileReplacementTest, LinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directories(Path("boot/os2"));
    fs::create_directories(Path("edit"));
    Put("boot/os2/CONFIG.SYS", "FILES=20\r\n");
    fs::create_symlink("../boot/os2/CONFIG.SYS", Path("edit/CONFIG.SYS"));

    ASSERT_EQ(WriteSetting(Path("edit/CONFIG.SYS"), Path("edit/~CONFIG.TMP"), "FILES=", "40"), "");
    EXPECT_TRUE(fs::is_symlink(Path("edit/CONFIG.SYS")));
    EXPECT_EQ(fs::read_symlink(Path("edit/CONFIG.SYS")), "../boot/os2/CONFIG.SYS");
    EXPECT_EQ(Get("boot/os2/CONFIG.SYS"), "FILES=40\r\n");
    EXPECT_EQ(Names("boot/os2"), std::set<std::string>{"CONFIG.SYS"});
    EXPECT_EQ(Names("edit"), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
}

TEST_F(FileReplacementTest, LinkedDirectoryKeepsItsLink) {
    fs::create_directories(Path("partition"));
    fs::create_directory_symlink(Path("partition"), Path("drive_c"));
    Put("partition/CONFIG.SYS", "A=1\r\n");
    ASSERT_EQ(DeleteSetting(Path("drive_c/CONFIG.SYS"), Path("~CONFIG.TMP"), "A="), "");
    EXPECT_TRUE(fs::is_symlink(Path("drive_c")));
    EXPECT_EQ(Get("partition/CONFIG.SYS"), "");
}

TEST_F(FileReplacementTest, PermissionBitsKept) {
    for (mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0755}, mode_t{0444}}) {
        Put("CONFIG.SYS", "A=1\r\n");
        ASSERT_EQ(::chmod(Path("CONFIG.SYS").c_str(), mode), 0);
        ResultText result = WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "A=", "2");
        if (mode == 0444 && ::geteuid() != 0) {
            EXPECT_EQ(result, "Error");  // a read-only file is not written
            EXPECT_EQ(Get("CONFIG.SYS"), "A=1\r\n");
        } else {
            EXPECT_EQ(result, "");
            EXPECT_EQ(Get("CONFIG.SYS"), "A=2\r\n");
        }
        EXPECT_EQ(ModeOf("CONFIG.SYS"), mode) << std::oct << mode;
        ASSERT_EQ(::chmod(Path("CONFIG.SYS").c_str(), 0644), 0);
    }
}

// The rewritten file is a new one that replaced the old in one step: a reader that still holds
// the old file open sees the old text whole.
TEST_F(FileReplacementTest, OldFileIsReplacedNotOverwritten) {
    Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=30\r\n");
    std::ifstream reader(Path("CONFIG.SYS"), std::ios::binary);
    ASSERT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "");
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "FILES=20\r\nBUFFERS=30\r\n");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\nBUFFERS=30\r\n");
}

// A directory that cannot take a new file: the file is not touched and the temporary file keeps
// the new text. The superuser is not stopped by the directory's permissions, so for the
// superuser the seam refuses the new file instead.
TEST_F(FileReplacementTest, DirectoryThatCannotTakeANewFile) {
    fs::create_directories(Path("c"));
    Put("c/CONFIG.SYS", "FILES=20\r\n");
    std::string file = Path("c/CONFIG.SYS");
    std::string temp = Path("~CONFIG.TMP");
    bool superuser = ::geteuid() == 0;
    auto refuseNewFiles = [superuser] {
        if (superuser) {
            PlanSeamFailure(IoStep::CreateNew, 1, EACCES);
        }
    };
    if (!superuser) {
        ASSERT_EQ(::chmod(Path("c").c_str(), 0555), 0);
    }
    refuseNewFiles();
    EXPECT_EQ(WriteSetting(file, temp, "FILES=", "40"), "Error");
    EXPECT_EQ(Get("~CONFIG.TMP"), "FILES=40\r\n");
    refuseNewFiles();
    EXPECT_EQ(DeleteSetting(file, temp, "FILES="), "Error deleting entry from file.");
    EXPECT_EQ(Get("~CONFIG.TMP"), "");
    EXPECT_EQ(Get("c/CONFIG.SYS"), "FILES=20\r\n");
    EXPECT_EQ(Names("c"), std::set<std::string>{"CONFIG.SYS"});
}

// A directory is not a text file: it cannot be read, and it stays a directory.
TEST_F(FileReplacementTest, DirectoryIsNotReplaced) {
    fs::create_directories(Path("dir"));
    EXPECT_EQ(WriteSetting(Path("dir"), Path("~CONFIG.TMP"), "A=", "1"), "Error");
    EXPECT_TRUE(fs::is_directory(Path("dir")));
}

}  // namespace

namespace {

// Saving as the superuser (editing a mounted system's files) leaves the file its owner, so that
// the owner can still read and change it afterwards.
TEST_F(FileReplacementTest, OwnerAndGroupAreKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another user";
    }
    Put("CONFIG.SYS", "FILES=20\r\n");
    ASSERT_EQ(::chown(Path("CONFIG.SYS").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(Path("CONFIG.SYS").c_str(), 0600), 0);

    ASSERT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "");
    struct stat info {};
    ASSERT_EQ(::stat(Path("CONFIG.SYS").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\n");
}

// Only an ordinary file is read: a directory reads as a file that cannot be opened (the HPFS
// lookups answer "Error" for it), and a pipe never holds the program up.
TEST_F(FileReplacementTest, SomethingThatIsNotAFileCannotBeRead) {
    fs::create_directories(Path("CONFIG.SYS"));
    EXPECT_EQ(QueryIfsHpfs(Path("CONFIG.SYS")), "Error");
    EXPECT_EQ(QueryCacheRun(Path("CONFIG.SYS")), "Error");
    EXPECT_EQ(QuerySetting(Path("CONFIG.SYS"), "FILES="), "");
    EXPECT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "FILES=", "40"), "Error");

    ASSERT_EQ(::mkfifo(Path("PIPE.SYS").c_str(), 0600), 0);
    EXPECT_EQ(QueryIfsHpfs(Path("PIPE.SYS")), "Error");
    EXPECT_EQ(QuerySetting(Path("PIPE.SYS"), "FILES="), "");
    EXPECT_EQ(DeleteSetting(Path("PIPE.SYS"), Path("~CONFIG.TMP"), "FILES="),
              "Error opening file for reading.");
}

}  // namespace
