/*
 * Exercises the Dos calls for path information, searching, deleting, system information and the
 * current disk against real files on the host, and the wildcard matcher by itself. The fixture
 * maps drive C to a directory with names in mixed case. Tests pass OS/2 paths in and compare error
 * codes, names or fields, often after changing the host tree or the settings file through the
 * standard library. Find and PathInfo carry most of the file queries, so the test tables need only
 * a path and an expected result.
 */
#include "platform/base_services.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/base/wildcard.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using tollvane::testing::TempPrefix;

class BaseServices : public ::testing::Test {
  protected:
    void SetUp() override {
        driveC_ = temp_.MapDrive("c", temp_.prefix() / "drive_c", "../drive_c");
        // Ten bytes, the size that the path information tests expect both directly and through a
        // link.
        TempPrefix::Write(driveC_ / "CONFIG.SYS", "0123456789");
        TempPrefix::Write(driveC_ / "AUTOEXEC.BAT", "x");
        TempPrefix::Write(driveC_ / "Os2" / "Boot" / "Clock01.Sys", "x");
        TempPrefix::Write(driveC_ / "Os2" / "Boot" / "Kbd01.SYS", "x");
        TempPrefix::Write(driveC_ / "Os2" / "Boot" / "README", "x");
        TempPrefix::Write(driveC_ / "Os2" / ".hidden.sys", "x");
        fs::create_directories(driveC_ / "Os2" / "Dll.Sys");  // a directory that looks like a file
    }

    // The names DosFindFirst finds for `pattern` with `attributes`, or the error as "#n".
    std::vector<std::string> Find(const std::string& pattern, ULONG attributes = FILE_NORMAL,
                                  ULONG wanted = 10) {
        std::vector<FILEFINDBUF3> buffers(wanted);
        // HDIR_CREATE asks for a new search handle, which the call writes back into dir. count
        // works both ways too: names wanted going in, names found coming out.
        HDIR dir = HDIR_CREATE;
        ULONG count = wanted;
        APIRET rc = DosFindFirst(pattern, &dir, attributes, buffers.data(),
                                 static_cast<ULONG>(buffers.size() * sizeof(FILEFINDBUF3)), &count,
                                 FIL_STANDARD);
        // A failed search must report zero names, and it leaves no handle to close. The code
        // becomes a pseudo name such as "#18", so one table can hold names and errors alike.
        if (rc != NO_ERROR) {
            EXPECT_EQ(count, 0u) << pattern;
            std::string failed = "#";
            failed += std::to_string(rc);
            return {failed};
        }
        EXPECT_EQ(DosFindClose(dir), NO_ERROR);
        std::vector<std::string> names;
        for (ULONG i = 0; i < count; ++i) {
            names.push_back(buffers[i].achName);
        }
        return names;
    }

    // Callers that only want the return code leave status out, and a local buffer takes the data.
    static APIRET PathInfo(const std::string& path, FILESTATUS3* status = nullptr) {
        FILESTATUS3 local;
        return DosQueryPathInfo(path, FIL_STANDARD, status ? status : &local, sizeof local);
    }

    TempPrefix temp_;
    fs::path driveC_;
};

// The code depends on where the path breaks: a missing last component is a missing file, while a
// missing directory, or a file used as one, further up is a missing path. An unmapped drive is
// reported before either.
TEST_F(BaseServices, PathInfoTellsMissingFilesFromMissingDirectories) {
    struct Case {
        const char* path;
        APIRET expected;
    };
    const Case cases[] = {
        {"C:\\config.sys", NO_ERROR},
        {"C:\\OS2\\BOOT", NO_ERROR},
        {"C:\\OS2\\BOOT\\", NO_ERROR},
        {"C:\\", NO_ERROR},
        {"C:\\NOFILE.SYS", ERROR_FILE_NOT_FOUND},
        {"C:\\OS2\\BOOT\\NOFILE.SYS", ERROR_FILE_NOT_FOUND},
        {"C:\\NODIR\\CONFIG.SYS", ERROR_PATH_NOT_FOUND},
        {"C:\\NODIR\\DEEPER\\CONFIG.SYS", ERROR_PATH_NOT_FOUND},
        {"C:\\CONFIG.SYS\\X", ERROR_PATH_NOT_FOUND},  // a file on the way
        {"D:\\CONFIG.SYS", ERROR_INVALID_DRIVE},
        {"D:\\", ERROR_INVALID_DRIVE},
        {"", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathInfo(c.path), c.expected) << c.path;
    }
}

TEST_F(BaseServices, PathInfoDescribesTheFile) {
    FILESTATUS3 status;
    ASSERT_EQ(PathInfo("C:\\CONFIG.SYS", &status), NO_ERROR);
    EXPECT_EQ(status.cbFile, 10u);
    EXPECT_EQ(status.attrFile, FILE_NORMAL);
    // The file was written a moment ago, so 44, which means 2024, is a lower bound rather than an
    // exact value.
    EXPECT_GE(status.fdateLastWrite.year, 44);  // counted from 1980
    ASSERT_EQ(PathInfo("C:\\OS2", &status), NO_ERROR);
    EXPECT_EQ(status.attrFile, FILE_DIRECTORY);

    // Takes away the write permission. The comparison is for equality, so FILE_READONLY has to be
    // the only attribute reported.
    fs::permissions(driveC_ / "AUTOEXEC.BAT", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_EQ(PathInfo("C:\\AUTOEXEC.BAT", &status), NO_ERROR);
    EXPECT_EQ(status.attrFile, FILE_READONLY);

    // A buffer one byte short is refused as a whole, and so is an information level other than the
    // one supported here.
    FILESTATUS3 small;
    EXPECT_EQ(DosQueryPathInfo("C:\\CONFIG.SYS", FIL_STANDARD, &small, sizeof small - 1),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryPathInfo("C:\\CONFIG.SYS", 2, &small, sizeof small), ERROR_INVALID_PARAMETER);
}

// The data is that of the link's target, hence 10 bytes. A link whose target is gone counts as a
// missing file although its directory entry exists.
TEST_F(BaseServices, PathInfoFollowsLinks) {
    fs::create_symlink(driveC_ / "CONFIG.SYS", driveC_ / "Linked.Sys");
    fs::create_symlink(driveC_ / "GONE.SYS", driveC_ / "Dangling.Sys");
    FILESTATUS3 status;
    ASSERT_EQ(PathInfo("C:\\LINKED.SYS", &status), NO_ERROR);
    EXPECT_EQ(status.cbFile, 10u);
    EXPECT_EQ(PathInfo("C:\\DANGLING.SYS"), ERROR_FILE_NOT_FOUND);
}

// The lists are compared element by element, so the order of the names matters as well:
// Clock01.Sys comes before Kbd01.SYS. In the error rows, 18 means that the directory exists but
// nothing in it matches, 3 a bad directory, 15 an unmapped drive and 2 no file name to search for.
TEST_F(BaseServices, FindMatchesWildcardsWithoutRegardToCase) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* pattern;
        Names expected;
    };
    const Case cases[] = {
        {"C:\\CONFIG.SYS", {"CONFIG.SYS"}},
        {"c:\\config.sys", {"CONFIG.SYS"}},
        {"C:\\*.SYS", {"CONFIG.SYS"}},
        {"C:\\os2\\boot\\*.sys", {"Clock01.Sys", "Kbd01.SYS"}},
        {"C:/OS2/BOOT/?BD01.*", {"Kbd01.SYS"}},
        {"C:\\OS2\\BOOT\\*.*", {"Clock01.Sys", "Kbd01.SYS", "README"}},  // names without a dot too
        {"C:\\OS2\\BOOT\\README.*", {"README"}},
        {"C:\\OS2\\BOOT\\CLOCK0?.SYS", {"Clock01.Sys"}},
        {"C:\\OS2\\BOOT\\CLOCK?.SYS", {"#18"}},  // "?" is exactly one character
        {"C:\\OS2\\*", {"#18"}},                 // only directories and a hidden file there
        {"C:\\OS2\\NOPE\\*.SYS", {"#3"}},
        {"C:\\CONFIG.SYS\\*", {"#3"}},
        {"Q:\\*.SYS", {"#15"}},
        {"C:\\OS2\\", {"#2"}},
        {"", {"#2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.pattern), c.expected) << c.pattern;
    }
}

TEST_F(BaseServices, FindHonoursTheAttributeMask) {
    using Names = std::vector<std::string>;
    // Dll.Sys and .hidden.sys are the only entries in OS2 that fit the pattern. Each turns up only
    // when its own attribute bit is in the mask.
    EXPECT_EQ(Find("C:\\OS2\\*.SYS", FILE_DIRECTORY), Names{"Dll.Sys"});
    EXPECT_EQ(Find("C:\\OS2\\*.SYS", FILE_HIDDEN), Names{".hidden.sys"});
    EXPECT_EQ(Find("C:\\OS2\\*.SYS", FILE_HIDDEN | FILE_DIRECTORY),
              (Names{".hidden.sys", "Dll.Sys"}));
    // Read-only files are found whatever the mask; "must have" bits in the high byte narrow it.
    fs::permissions(driveC_ / "CONFIG.SYS", fs::perms::owner_read);
    EXPECT_EQ(Find("C:\\*.*"), (Names{"AUTOEXEC.BAT", "CONFIG.SYS"}));
    // FILE_READONLY is 1, so the shift gives 0x100: the file must be read-only, and AUTOEXEC.BAT
    // drops out.
    EXPECT_EQ(Find("C:\\*.*", FILE_READONLY << 8), Names{"CONFIG.SYS"});
    // The low bit admits directories and the high one demands them, so both plain files in the
    // root drop out and Os2 is left.
    EXPECT_EQ(Find("C:\\*", FILE_DIRECTORY | (FILE_DIRECTORY << 8)), Names{"Os2"});
}

TEST_F(BaseServices, FindSkipsSpecialFilesAndDanglingLinks) {
    fs::create_symlink(driveC_ / "GONE.SYS", driveC_ / "Dangling.Sys");
    std::string socketPath = (driveC_ / "Pipe.Sys").string();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array, so a long temporary directory has to fail here, before the copy,
    // which also takes the terminating null.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Binding creates the socket's entry in the directory, which gives the search a special file
    // to meet.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Find("C:\\*.SYS"), std::vector<std::string>{"CONFIG.SYS"});
    // FILE_SYSTEM lets the socket in, but the dangling link stays out under either mask.
    EXPECT_EQ(Find("C:\\*.SYS", FILE_SYSTEM), (std::vector<std::string>{"CONFIG.SYS", "Pipe.Sys"}));
    ::close(fd);
}

TEST_F(BaseServices, FindGivesNoMoreThanAsked) {
    // Three names match; the two that come first are returned.
    EXPECT_EQ(Find("C:\\OS2\\BOOT\\*", FILE_NORMAL, 2),
              (std::vector<std::string>{"Clock01.Sys", "Kbd01.SYS"}));
    FILEFINDBUF3 one;
    HDIR dir = HDIR_CREATE;
    // The smaller of count and what the buffer has room for decides: 5 are wanted, one fits, and
    // count comes back as 1.
    ULONG count = 5;  // more than the buffer holds
    ASSERT_EQ(
        DosFindFirst("C:\\OS2\\BOOT\\*", &dir, FILE_NORMAL, &one, sizeof one, &count, FIL_STANDARD),
        NO_ERROR);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(one.achName, "Clock01.Sys");
    EXPECT_EQ(DosFindClose(dir), NO_ERROR);
    // Closing ends the handle's life, so a second close is an error and not a silent success.
    EXPECT_EQ(DosFindClose(dir), ERROR_INVALID_HANDLE);
    count = 1;
    EXPECT_EQ(DosFindFirst("C:\\*", &dir, FILE_NORMAL, &one, sizeof one - 1, &count, FIL_STANDARD),
              ERROR_BUFFER_OVERFLOW);
}

// Four ways to leave out part of the path: a bare name, ".\", a drive without a backslash, which
// means that drive's current directory, and a leading backslash, which means the root of the
// current drive.
TEST_F(BaseServices, FindInTheWorkingDirectory) {
    fs::current_path(driveC_ / "Os2" / "Boot");
    EXPECT_EQ(Find("readme"), std::vector<std::string>{"README"});
    EXPECT_EQ(Find(".\\k*"), std::vector<std::string>{"Kbd01.SYS"});
    EXPECT_EQ(Find("C:k*"), std::vector<std::string>{"Kbd01.SYS"});
    EXPECT_EQ(Find("\\auto*"), std::vector<std::string>{"AUTOEXEC.BAT"});
}

TEST(Wildcard, MatchesLikeTheFileSystem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool expected;
    };
    // Some rows are there for one rule each. "*a" against "aaaa" needs the star to take three
    // letters instead of settling for the first "a". "CONFIG.*" also fits a name without an
    // extension, yet not "CONFIGX". "AxxBxxCx" fails because the pattern has to use up the whole
    // name.
    const Case cases[] = {
        {"*", "", true},
        {"*", "ANY.THING", true},
        {"*.*", "NODOT", true},
        {"a*b*c", "AxxBxxC", true},
        {"a*b*c", "AxxBxxCx", false},
        {"*a", "aaaa", true},
        {"??", "ABC", false},
        {"?.?", "A.B", true},
        {"CONFIG.*", "CONFIG", true},
        {"CONFIG.*", "CONFIGX", false},
        {"*.SYS", "A.SYS.BAK", false},
        {"CON", "CONFIG", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tollvane::MatchesWildcard(c.pattern, c.name), c.expected)
            << c.pattern << " vs " << c.name;
    }
}

TEST_F(BaseServices, DeleteRemovesFilesOnly) {
    EXPECT_EQ(DosDelete("c:\\config.sys"), NO_ERROR);
    EXPECT_FALSE(fs::exists(driveC_ / "CONFIG.SYS"));
    EXPECT_EQ(DosDelete("C:\\CONFIG.SYS"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete("C:\\NODIR\\CONFIG.SYS"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosDelete("C:\\OS2"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosDelete("D:\\X"), ERROR_INVALID_DRIVE);

    // On a POSIX host, removing a file depends on the permissions of its directory, so the refusal
    // has to come from a check of the file itself.
    fs::permissions(driveC_ / "AUTOEXEC.BAT", fs::perms::owner_read);
    EXPECT_EQ(DosDelete("C:\\AUTOEXEC.BAT"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(driveC_ / "AUTOEXEC.BAT"));

    // Deleting a link removes the link alone. That its target is read-only does not stop it, and
    // the target is still there afterwards.
    fs::create_symlink(driveC_ / "AUTOEXEC.BAT", driveC_ / "LINK.BAT");
    EXPECT_EQ(DosDelete("C:\\LINK.BAT"), NO_ERROR);
    // symlink_status looks at the link itself; a plain exists would follow it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(driveC_ / "LINK.BAT")));
    EXPECT_TRUE(fs::exists(driveC_ / "AUTOEXEC.BAT"));
}

TEST_F(BaseServices, SysInfoAnswersFromThePrefixSettings) {
    TempPrefix::Write(temp_.prefix() / "tollvane.ini", "[system]\nboot_drive = E:\nmemory = 8M\n");
    ULONG values[13] = {};
    ASSERT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, values, sizeof(ULONG)), NO_ERROR);
    // Drives count from A as 1, so E is 5.
    EXPECT_EQ(values[0], 5u);
    ASSERT_EQ(DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_TOTPHYSMEM, values, sizeof(ULONG)), NO_ERROR);
    EXPECT_EQ(values[0], 8u * 1024 * 1024);

    // Three bytes are one short of a ULONG.
    EXPECT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, values, 3), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_TOTPHYSMEM, values, sizeof values),
              ERROR_INVALID_PARAMETER);  // the indexes between are not answered
    // A range whose first index lies above its last is refused.
    EXPECT_EQ(DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_BOOT_DRIVE, values, sizeof values),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQuerySysInfo(0xFFFFFFFFu, 0xFFFFFFFFu, values, sizeof values),
              ERROR_INVALID_PARAMETER);

    // An unaligned buffer is fine: the value is copied byte by byte.
    unsigned char bytes[8] = {};
    ASSERT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, bytes + 1, 4), NO_ERROR);
    // Read back with memcpy because bytes + 1 need not be aligned for a ULONG.
    ULONG unaligned = 0;
    std::memcpy(&unaligned, bytes + 1, 4);
    EXPECT_EQ(unaligned, 5u);
}

TEST_F(BaseServices, CurrentDiskIsTheWorkingDirectoysDriveElseTheBootDrive) {
    fs::path partition = temp_.MapDrive("g", temp_.root() / "g");
    fs::create_directories(partition / "Sub");
    ULONG drive = 0;
    ULONG map = 0;
    fs::current_path(partition / "Sub");
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, 7u);
    // Bit 0 stands for A, so C sets bit 2 and G bit 6, which makes 0x44. The drive number above
    // counts from 1 instead: G is 7.
    EXPECT_EQ(map, (1u << 2) | (1u << 6));

    // This directory lies outside both mapped drives, so the boot drive answers: C, or 3, as long
    // as no settings file names another.
    fs::current_path(temp_.root());
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, 3u);
    // Written after earlier calls have already answered, so the setting has to be read again and
    // not kept from the first time.
    TempPrefix::Write(temp_.prefix() / "tollvane.ini", "[system]\nboot_drive = g\n");
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, 7u);
}

}  // namespace
