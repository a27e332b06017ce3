// The host paths that one check finds for its full names: the same entries that the drives'
// own resolution finds, name by name, while each drive and directory is looked at once.

#include "check/host_directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/host_drives.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane::check {
namespace {

using testing::TempPrefix;

// What a host path leads to, links followed.
std::string KindOf(const std::optional<std::string>& host) {
    std::error_code ec;
    const fs::file_status status = host ? fs::status(*host, ec) : fs::file_status();
    if (!host || ec) {
        return "none";
    }
    return fs::is_directory(status) ? "directory" : fs::is_regular_file(status) ? "file" : "other";
}

TEST(HostDirectories, FindWhatTheDrivesResolutionFinds) {
    TempPrefix temp;
    const fs::path c = temp.MapDrive("c", temp.root() / "drive_c");
    fs::create_directory_symlink(temp.root() / "gone", temp.prefix() / "dosdevices" / "e:");
    // Two directories whose names differ only in case: a name written in a third way is looked
    // for in the first of them in name order ("OS2").
    TempPrefix::Write(c / "OS2" / "A.SYS", "");
    TempPrefix::Write(c / "OS2" / "Boot" / "Com.Sys", "");
    TempPrefix::Write(c / "os2" / "B.SYS", "");
    TempPrefix::Write(c / "FILE.TXT", "");
    fs::create_directory_symlink(c / "OS2", c / "LINK");
    fs::create_symlink(c / "nowhere", c / "DANGLING");

    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"C:\\OS2\\A.SYS", "file"},
        {"C:\\os2\\A.SYS", "none"},  // the directory of exactly that name holds no A.SYS
        {"C:\\Os2\\A.SYS", "file"},
        {"C:\\oS2\\B.SYS", "none"},
        {"C:\\os2\\b.sys", "file"},
        {"C:\\OS2\\BOOT\\COM.SYS", "file"},
        {"C:\\os2\\boot\\com.sys", "none"},
        {"C:\\Os2\\BOOT\\", "directory"},
        {"C:/OS2/Boot/Com.Sys", "file"},
        {"C:\\OS2\\\\A.SYS", "file"},
        {"C:\\OS2\\..\\FILE.TXT", "file"},
        {"C:\\..\\..\\FILE.TXT", "file"},
        {"C:\\.\\OS2\\.\\A.SYS", "file"},
        {"C:\\OS2\\A.SYS\\..", "directory"},
        {"C:\\", "directory"},
        {"C:\\FILE.TXT\\X.SYS", "none"},
        {"C:\\LINK\\A.SYS", "file"},
        {"C:\\link\\a.sys", "file"},
        {"C:\\DANGLING", "none"},
        {"C:\\DANGLING\\X.SYS", "none"},
        {"C:\\GONE\\X.SYS", "none"},
        {"C:\\GONE\\", "none"},
        {"C:\\GONE\\DEEPER\\X.SYS", "none"},
        {"E:\\X.SYS", "none"},
        {"Q:\\X.SYS", "none"},
    };
    HostDirectories hosts;  // one for all names, as in a check
    for (const Case& test : cases) {
        const std::optional<std::string> found = hosts.HostPath(test.name);
        const std::optional<std::string> resolved = ResolveHostPath(test.name);
        EXPECT_EQ(KindOf(found), test.kind) << test.name;
        EXPECT_EQ(KindOf(resolved), test.kind) << test.name;
        if (KindOf(resolved) != "none") {
            EXPECT_EQ(found, resolved) << test.name;
        }
    }
    EXPECT_TRUE(hosts.Drive('C'));
    EXPECT_FALSE(hosts.Drive('E'));
    EXPECT_FALSE(hosts.Drive('Q'));
}

}  // namespace
}  // namespace tollvane::check
