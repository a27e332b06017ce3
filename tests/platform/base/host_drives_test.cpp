/*
 * Exercises the way from the environment to a host file: choosing the prefix directory, filling it
 * on a first start, and turning OS/2 paths into host paths and back through the links in
 * dosdevices. The functions under test take no prefix argument; they find it through
 * TOLLVANE_PREFIX, which TempPrefix points at a fresh directory before a test calls them. The
 * Resolution fixture gives each lookup test a filled drive C. Expected host paths are built on
 * canonical directories, because the results have the drive's link resolved.
 */
#include "platform/base/host_drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "resources/embedded.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane {
namespace {

using testing::TempPrefix;

TEST(PrefixDirectory, TakesTheFirstSettingThatIsGiven) {
    // The environment belongs to the whole process, so the three variables are put back when the
    // test ends, or later tests would see its values.
    testing::SavedEnvironment saved({"TOLLVANE_PREFIX", "XDG_DATA_HOME", "HOME"});
    struct Case {
        const char* prefix;
        const char* dataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/p/mine", "/data", "/p/mine"},
        {"", "/data", "/data/tollvane"},
        {nullptr, "/data", "/data/tollvane"},
        {nullptr, nullptr, "/home/user/.local/share/tollvane"},
        {nullptr, "relative/data", "/home/user/.local/share/tollvane"},  // not an XDG directory
    };
    ::setenv("HOME", "/home/user", 1);
    for (const Case& c : cases) {
        // A null pointer unsets the variable while "" leaves it set but empty; the second and
        // third rows expect both to fall through to /data/tollvane. Both variables are handled in
        // each round, so no row inherits a value from the one before.
        c.prefix ? ::setenv("TOLLVANE_PREFIX", c.prefix, 1) : ::unsetenv("TOLLVANE_PREFIX");
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PrefixDirectory(), c.expected)
            << "prefix " << (c.prefix ? c.prefix : "(unset)") << ", data home "
            << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST(EnsurePrefix, CreatesDriveCWithTheSamples) {
    TempPrefix temp;
    // TempPrefix only names the prefix directory and does not create it, so this call starts from
    // nothing, as on a first start.
    EnsurePrefix();
    fs::path link = temp.prefix() / "dosdevices" / "c:";
    ASSERT_TRUE(fs::is_symlink(link));
    // read_symlink gives the text of the link, not its target. The text is relative to dosdevices,
    // so the link still holds when the whole prefix is moved.
    EXPECT_EQ(fs::read_symlink(link), "../drive_c");
    for (const char* name : {"CONFIG.SYS", "AUTOEXEC.BAT"}) {
        auto sample = EmbeddedResource(std::string("samples/") + name);
        ASSERT_TRUE(sample) << name;
        EXPECT_EQ(TempPrefix::Read(temp.prefix() / "drive_c" / name), *sample) << name;
    }
    EXPECT_TRUE(fs::exists(temp.prefix() / "tollvane.ini"));
    // Bit 0 stands for A, so C is bit 2 and the map is 4. Comparing the whole value also shows
    // that no other drive is mapped.
    EXPECT_EQ(MappedDriveMap(), 1u << 2);
    EXPECT_EQ(ResolveHostPath("C:\\CONFIG.SYS"),
              fs::canonical(temp.prefix() / "drive_c" / "CONFIG.SYS").string());
}

TEST(EnsurePrefix, NeverOverwritesWhatIsThere) {
    TempPrefix temp;
    // A drive C that the user filled before the first start, in lower case.
    TempPrefix::Write(temp.prefix() / "drive_c" / "config.sys", "mine\r\n");
    TempPrefix::Write(temp.prefix() / "tollvane.ini", "[system]\nboot_drive = D\n");
    EnsurePrefix();
    EXPECT_EQ(TempPrefix::Read(temp.prefix() / "drive_c" / "config.sys"), "mine\r\n");
    // The user's config.sys counts as the sample CONFIG.SYS. A second file that differs only in
    // case would leave two candidates for one OS/2 name. symlink_status does not follow links, so
    // even a dangling link of that name would fail here.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.prefix() / "drive_c" / "CONFIG.SYS")));
    // Each sample is decided on its own: the one that has no counterpart is still added beside the
    // user's file.
    EXPECT_TRUE(fs::exists(temp.prefix() / "drive_c" / "AUTOEXEC.BAT"));
    EXPECT_EQ(TempPrefix::Read(temp.prefix() / "tollvane.ini"), "[system]\nboot_drive = D\n");

    // A second start leaves the user's changes alone, even a removed sample.
    TempPrefix::Write(temp.prefix() / "drive_c" / "config.sys", "changed\r\n");
    fs::remove(temp.prefix() / "drive_c" / "AUTOEXEC.BAT");
    // The first call left a drive table behind, so this one must take the missing AUTOEXEC.BAT as
    // the user's choice and not as an unfinished setup.
    EnsurePrefix();
    EXPECT_EQ(TempPrefix::Read(temp.prefix() / "drive_c" / "config.sys"), "changed\r\n");
    EXPECT_FALSE(fs::exists(temp.prefix() / "drive_c" / "AUTOEXEC.BAT"));
}

TEST(EnsurePrefix, LeavesAnExistingDriveTableAlone) {
    TempPrefix temp;
    // The user pointed the table at a partition and has no drive C on purpose.
    temp.MapDrive("d", temp.root() / "partition");
    // MapDrive has made dosdevices with only d: in it. A drive table that exists is kept as it is,
    // so neither the c: link nor the drive_c directory appears, and the map holds bit 3 alone,
    // which is 8.
    EnsurePrefix();
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.prefix() / "dosdevices" / "c:")));
    EXPECT_FALSE(fs::exists(temp.prefix() / "drive_c"));
    EXPECT_EQ(MappedDriveMap(), 1u << 3);
}

TEST(Samples, AreCrLfFilesOfATypicalSystem) {
    struct Sample {
        const char* name;
        std::vector<std::string> statements;  // line beginnings that a typical system has
    };
    const Sample samples[] = {
        {"samples/CONFIG.SYS",
         {"LIBPATH=",
          "SET PATH=",
          "SET DPATH=",
          "IFS=C:\\OS2\\HPFS.IFS /CACHE:",
          "RUN=C:\\OS2\\CACHE.EXE",
          "DISKCACHE=",
          "BUFFERS=",
          "SWAPPATH=",
          "SET RUNWORKPLACE=",
          "SET COMSPEC=",
          "SET AUTOSTART=",
          "SET RESTARTOBJECTS=",
          "PRIORITY_DISK_IO=",
          "MAXWAIT=",
          "THREADS=",
          "PROTECTONLY=",
          "FILES=",
          "RMSIZE=",
          "BREAK=",
          "DOS=",
          "REM SET DELDIR=",
          "DEVICE="}},
        {"samples/AUTOEXEC.BAT",
         {"@ECHO OFF", "PROMPT ", "PATH ", "LOADHIGH DOSKEY", "REM SET DELDIR="}},
    };
    for (const Sample& sample : samples) {
        auto bytes = EmbeddedResource(sample.name);
        ASSERT_TRUE(bytes) << sample.name;
        std::string text(*bytes);
        ASSERT_FALSE(text.empty());
        // The loop below takes a line only when it meets an LF, so a last line without one would
        // go unchecked. This assertion rules that out.
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << sample.name;
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t lf = text.find('\n'); lf != std::string::npos;
             start = lf + 1, lf = text.find('\n', start)) {
            // At least one byte before the LF means that text[lf - 1] belongs to this line and
            // that the length lf - 1 - start cannot wrap below zero.
            ASSERT_GT(lf, start) << sample.name << ": empty line";
            EXPECT_EQ(text[lf - 1], '\r') << sample.name << ": LF without CR at byte " << lf;
            // Cuts off the CR as well: for "FILES=20\r\n" at start 0 the LF is at 9, and the 8
            // bytes of the statement remain.
            lines.push_back(text.substr(start, lf - 1 - start));
        }
        for (const std::string& statement : sample.statements) {
            bool found = false;
            for (const std::string& line : lines) {
                // rfind with position 0 can match only at the start of the line, so "REM SET
                // DELDIR=" would not pass for a line that begins with "SET DELDIR=".
                found = found || line.rfind(statement, 0) == 0;
            }
            EXPECT_TRUE(found) << sample.name << " lacks " << statement;
        }
    }
}

class Resolution : public ::testing::Test {
  protected:
    // The names on disk mix upper and lower case, so a result shows whether it took the host's
    // spelling or the typed one. driveC_ becomes canonical only at the end, since fs::canonical
    // throws for a path that does not exist.
    void SetUp() override {
        driveC_ = temp_.MapDrive("c", temp_.prefix() / "drive_c", "../drive_c");
        TempPrefix::Write(driveC_ / "CONFIG.SYS", "x");
        TempPrefix::Write(driveC_ / "OS2" / "Boot" / "Clock01.Sys", "x");
        fs::create_directories(driveC_ / "OS2" / "MDOS");
        driveC_ = fs::canonical(driveC_);
    }
    // `rest` is in the host's spelling with forward slashes and must not begin with one, because
    // operator/ would then drop the drive's directory.
    std::string C(const std::string& rest) { return (driveC_ / rest).string(); }

    TempPrefix temp_;
    fs::path driveC_;
};

TEST_F(Resolution, MatchesComponentsWithoutRegardToCase) {
    struct Case {
        const char* os2;
        std::string host;
    };
    // Components that exist take the host's spelling, and from the first missing one on the typed
    // text stays: in C:\os2\Missing\Deeper.TXT only os2 changes, to OS2. Doubled and trailing
    // separators add no component.
    const Case cases[] = {
        {"C:\\CONFIG.SYS", C("CONFIG.SYS")},
        {"c:\\config.sys", C("CONFIG.SYS")},
        {"C:\\os2\\BOOT\\clock01.sys", C("OS2/Boot/Clock01.Sys")},
        {"C:/OS2/boot/CLOCK01.SYS", C("OS2/Boot/Clock01.Sys")},
        {"C:\\OS2\\\\MDOS\\", C("OS2/MDOS")},
        {"C:\\", driveC_.string()},
        {"C:\\OS2\\NewFile.Txt", C("OS2/NewFile.Txt")},  // new files keep their typed name
        {"C:\\os2\\Missing\\Deeper.TXT", C("OS2/Missing/Deeper.TXT")},
        {"C:\\OS2\\..\\..\\..\\config.sys", C("CONFIG.SYS")},  // ".." stops at the drive's root
        {"C:\\.\\OS2\\.\\mdos", C("OS2/MDOS")},
        {"/etc/Some\\Host/Path", "/etc/Some\\Host/Path"},  // host paths as they stand
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveHostPath(c.os2), c.host) << c.os2;
    }
}

TEST_F(Resolution, PrefersTheExactNameWhenCasesDiffer) {
    TempPrefix::Write(driveC_ / "config.sys", "y");
    EXPECT_EQ(ResolveHostPath("C:\\config.sys"), C("config.sys"));
    EXPECT_EQ(ResolveHostPath("C:\\CONFIG.SYS"), C("CONFIG.SYS"));
    // With no exact match the choice must not depend on the order in which the directory is read.
    // 'C' is 0x43 and 'c' is 0x63, so CONFIG.SYS sorts before config.sys.
    EXPECT_EQ(ResolveHostPath("C:\\Config.Sys"), C("CONFIG.SYS"));  // the first in name order
}

TEST_F(Resolution, RelativePathsStartAtTheWorkingDirectory) {
    // TempPrefix saved the old working directory and goes back to it before it removes the tree.
    fs::current_path(driveC_ / "OS2");
    EXPECT_EQ(ResolveHostPath(".\\CONFIG.SAV"), C("OS2/CONFIG.SAV"));
    EXPECT_EQ(ResolveHostPath("boot\\CLOCK01.SYS"), C("OS2/Boot/Clock01.Sys"));
    EXPECT_EQ(ResolveHostPath("..\\config.sys"), C("CONFIG.SYS"));
    EXPECT_EQ(ResolveHostPath("\\CONFIG.SYS"), C("CONFIG.SYS"));  // root of the current drive
    EXPECT_EQ(ResolveHostPath("C:mdos"), C("OS2/MDOS"));          // the drive's current directory

    fs::current_path(temp_.root());  // outside every drive: the boot drive is current
    fs::create_directories(temp_.root() / "Work");
    // A plain relative path still starts at the host's working directory, and its existing
    // components match without regard to case, so work finds Work. The boot drive steps in only
    // for the leading backslash, and C:os2 starts at the root of C.
    EXPECT_EQ(ResolveHostPath("work\\Notes.txt"), (temp_.root() / "Work" / "Notes.txt").string());
    EXPECT_EQ(ResolveHostPath("\\CONFIG.SYS"), C("CONFIG.SYS"));
    EXPECT_EQ(ResolveHostPath("C:os2"), C("OS2"));
}

TEST_F(Resolution, UnmappedDrivesResolveToNothing) {
    fs::create_directories(temp_.prefix() / "dosdevices");
    // The link e: exists but its target does not. Such a drive must count as unmapped, just like
    // D, which has no link, so bit 4 stays clear in the map below.
    fs::create_directory_symlink(temp_.root() / "not-mounted",
                                 temp_.prefix() / "dosdevices" / "e:");
    for (const char* path : {"D:\\CONFIG.SYS", "E:\\", "e:\\x", "Z:", ""}) {
        EXPECT_EQ(ResolveHostPath(path), std::nullopt) << path;
    }
    EXPECT_EQ(MappedDriveMap(), 1u << 2);
}

// Within a scope a drive is looked up once: a drive mapped or removed meanwhile is seen only
// once the outermost scope has ended.
TEST_F(Resolution, ADriveTableScopeLooksEachDriveUpOnce) {
    // Holding the scope in an optional lets reset() end it in the middle of the test.
    std::optional<tollvane::DriveTableScope> outer(std::in_place);
    // This lookup has to come before MapDrive: it makes the scope remember that D is missing,
    // which the next two lookups of D then repeat.
    EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"), std::nullopt);
    const fs::path partition = temp_.MapDrive("d", temp_.root() / "mnt" / "d");
    {
        // Entering a nested scope must not start a new lookup, and leaving it must not drop what
        // the outer one remembers.
        const tollvane::DriveTableScope inner;
        EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"), std::nullopt);
    }
    EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"), std::nullopt);
    EXPECT_EQ(ResolveHostPath("C:\\CONFIG.SYS"), C("CONFIG.SYS"));
    outer.reset();
    EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"),
              (fs::canonical(partition) / "CONFIG.SYS").string());
    fs::remove(temp_.prefix() / "dosdevices" / "d:");
    // With no scope open the table is read anew for each call, so the removed link is noticed at
    // once.
    EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"), std::nullopt);
}

// Within a scope each entry a component named is remembered, an entry not found is looked for
// again; after the scope a renamed file is found by its new name.
TEST_F(Resolution, ADriveTableScopeRemembersTheEntriesFound) {
    {
        const tollvane::DriveTableScope save;
        EXPECT_EQ(ResolveHostPath("C:\\config.sys"), C("CONFIG.SYS"));
        // Nothing matches new.ini yet, so the typed name comes back and no entry is remembered.
        // That is why NEW.INI, written below, is found within the same scope.
        EXPECT_EQ(ResolveHostPath("C:\\OS2\\new.ini"), C("OS2/new.ini"));
        fs::rename(C("CONFIG.SYS"), C("Config.Sys"));
        TempPrefix::Write(driveC_ / "OS2" / "NEW.INI", "x");
        EXPECT_EQ(ResolveHostPath("C:\\config.sys"), C("CONFIG.SYS"));  // as first walked
        EXPECT_EQ(ResolveHostPath("C:\\OS2\\new.ini"), C("OS2/NEW.INI"));
    }
    // The first scope ended at the brace above, so this one starts with nothing remembered and
    // walks the directory again.
    const tollvane::DriveTableScope nextSave;
    EXPECT_EQ(ResolveHostPath("C:\\config.sys"), C("Config.Sys"));
    EXPECT_EQ(ResolveHostPath("C:\\CONFIG.SYS"), C("Config.Sys"));
}

TEST_F(Resolution, FollowsDriveLinksAndLinksInside) {
    fs::path partition = temp_.MapDrive("d", temp_.root() / "mnt" / "os2");
    TempPrefix::Write(partition / "Config.Sys", "d");
    fs::create_directory_symlink(driveC_ / "OS2", partition / "Linked");
    fs::path real = fs::canonical(partition);
    EXPECT_EQ(ResolveHostPath("D:\\CONFIG.SYS"), (real / "Config.Sys").string());
    // Only the drive's own link is resolved. Linked leads to OS2 on drive C, but the result keeps
    // the path through D, while Boot is still matched inside the link's target.
    EXPECT_EQ(ResolveHostPath("d:\\linked\\boot"), (real / "Linked" / "Boot").string());
    EXPECT_EQ(MappedDriveMap(), (1u << 2) | (1u << 3));

    EXPECT_EQ(Os2PathForHost((real / "Config.Sys").string()), "D:\\Config.Sys");
    // A host path that runs through the c: link names the same place as one through drive_c, so
    // both give a path on C.
    EXPECT_EQ(Os2PathForHost(temp_.prefix().string() + "/dosdevices/c:/OS2/Boot"), "C:\\OS2\\Boot");
    EXPECT_EQ(Os2PathForHost(driveC_.string()), "C:\\");
    EXPECT_EQ(Os2PathForHost((temp_.root() / "elsewhere").string()), std::nullopt);
}

TEST_F(Resolution, HostPathsFindTheInnermostDrive) {
    // Drive E is a directory inside drive C: its files belong to E.
    temp_.MapDrive("e", driveC_ / "OS2" / "MDOS");
    // This path lies below the directories of both C and E; the deeper one wins, so the answer is
    // not C:\OS2\MDOS\X.SYS. The file need not exist.
    EXPECT_EQ(Os2PathForHost(C("OS2/MDOS/X.SYS")), "E:\\X.SYS");
    EXPECT_EQ(Os2PathForHost(C("OS2/X.SYS")), "C:\\OS2\\X.SYS");
}

}  // namespace
}  // namespace tollvane
