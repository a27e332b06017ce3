// What one check finds of its full names: files and directories matched without regard to case
// as the drives' resolution matches them, links followed, and nothing on a drive that is not
// mapped.

#include "check/drive_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane::check {
namespace {

using testing::TempPrefix;

TEST(DriveLookups, FindWhatTheDrivesResolutionFinds) {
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
    // A link leading nowhere under exactly the name, beside a file whose name differs in case.
    fs::create_symlink(c / "nowhere", c / "Twin");
    TempPrefix::Write(c / "TWIN", "");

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
        {"C:\\OS2\\Boot", "directory"},
        {"C:\\LINK", "directory"},
        {"C:\\Twin", "none"},
        {"C:\\twin", "file"},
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
    auto presence = [](const Lookup& lookup) -> std::string {
        return lookup.presence == Presence::Found     ? "found"
               : lookup.presence == Presence::Missing ? "missing"
                                                      : "unmapped";
    };
    DriveLookups lookups;  // one for all names, as in a check
    for (const Case& test : cases) {
        const std::string kind = test.kind;
        // Each name twice, as a file and as a directory: the answer comes from the memo the
        // second time it is asked.
        for (int round = 0; round < 2; ++round) {
            const Lookup file = lookups.LookUp(test.name, 'C', Wanted::File);
            const Lookup directory = lookups.LookUp(test.name, 'C', Wanted::Directory);
            const char drive = test.name[0];
            const std::string unmapped = drive == 'E' || drive == 'Q' ? "unmapped" : "";
            EXPECT_EQ(presence(file),
                      unmapped.empty() ? (kind == "file" ? "found" : "missing") : unmapped)
                << test.name;
            EXPECT_EQ(presence(directory),
                      unmapped.empty() ? (kind == "directory" ? "found" : "missing") : unmapped)
                << test.name;
        }
    }
}

}  // namespace
}  // namespace tollvane::check
