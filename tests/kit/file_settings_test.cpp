/*
 * Checks where the program finds its profile TOLV.INI and how the names of the edited files are
 * worked out from arguments, profile and boot drive. The results are globals such as ConfigFile
 * and IniFile, so a test sets up the drive and the profile, calls LoadFileSettings and then reads
 * the globals. ResetFileSettings stands between cases to keep one from showing the values of
 * another. The fixture keeps the program, the home directory and the configuration directory
 * inside one scratch directory.
 */
#include "kit/file_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using tollvane::testing::SavedEnvironment;
using tollvane::testing::TempPrefix;

// The program lies in <scratch>/bin; the prefix says which drive the system booted from.
class FileSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFileSettings();
        fs::create_directories(BinDirectory());
        ::setenv("HOME", (temp_.root() / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (temp_.root() / "xdg").c_str(), 1);
    }
    // The settings outlive the fixture, so they are also reset afterwards for whatever test runs
    // next in this process.
    void TearDown() override { ResetFileSettings(); }

    fs::path BinDirectory() const { return temp_.root() / "bin"; }
    std::string Program() const { return (BinDirectory() / "tollvane").string(); }

    void SetBootDrive(const std::string& letter) {
        TempPrefix::Write(temp_.prefix() / "tollvane.ini",
                          "[system]\nboot_drive = " + letter + "\n");
    }
    // The entries follow the section header as they are, so each must bring its own line end.
    void WriteProfile(const fs::path& directory, const std::string& entries) {
        TempPrefix::Write(directory / "TOLV.INI", "[TOLV]\n" + entries);
    }

    TempPrefix temp_;
    // Members are destroyed in reverse order, so this one goes before the scratch directory does.
    SavedEnvironment environment_{{"XDG_CONFIG_HOME"}};
};

TEST_F(FileSettings, BootDriveGivesTheLetterOfTheEditedFilesOnly) {
    struct Case {
        std::optional<std::string> bootDrive;  // nullopt: the prefix does not say
        char letter;
    };
    // G is still taken as a boot drive, while H and Z fall back to C, as does a prefix that names
    // no drive. The temporary files stay on C: and the backups in the current directory whatever
    // the letter.
    const Case cases[] = {
        {"A", 'A'}, {"D", 'D'}, {"G", 'G'}, {"H", 'C'}, {"Z", 'C'}, {std::nullopt, 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bootDrive.value_or("(none)"));
        ResetFileSettings();
        // The file of the case before must go, or the case without a boot drive would find the old
        // letter. Removing a file that is not there is no error.
        fs::remove(temp_.prefix() / "tollvane.ini");
        if (c.bootDrive) {
            SetBootDrive(*c.bootDrive);
        }
        LoadFileSettings({Program()});
        EXPECT_EQ(ConfigFile, std::string(1, c.letter) + ":\\CONFIG.SYS");
        EXPECT_EQ(AutoexecFile, std::string(1, c.letter) + ":\\AUTOEXEC.BAT");
        EXPECT_EQ(ConfigTemp, "C:\\~CONFIG.TMP");
        EXPECT_EQ(AutoexecTemp, "C:\\~AUTOEXE.TMP");
        EXPECT_EQ(ConfigBackup, ".\\CONFIG.SAV");
        EXPECT_EQ(AutoexecBackup, ".\\AUTOEXEC.SAV");
        EXPECT_EQ(CommentsEnabled, 1);
    }
}

TEST_F(FileSettings, ArgumentsWinOverTheProfileWhichWinsOverTheDefaults) {
    SetBootDrive("D");
    // Each source has its own drive letter, D for the default, F for the profile and A for an
    // argument, so a wrong value shows where it came from.
    const std::string bothEntries = "CONFIG.SYS=F:\\PROFILE.SYS\nAUTOEXEC.BAT=F:\\PROFILE.BAT\n";
    struct Case {
        const char* name;
        std::string profile;
        std::vector<std::string> arguments;  // after argument 0
        std::string config;
        std::string autoexec;
    };
    // Each file name is settled on its own: one argument replaces CONFIG.SYS while AUTOEXEC.BAT
    // still comes from the profile. An argument counts by being there, so an empty one gives an
    // empty name and not the profile's.
    const Case cases[] = {
        {"no arguments, empty profile", "", {}, "D:\\CONFIG.SYS", "D:\\AUTOEXEC.BAT"},
        {"no arguments", bothEntries, {}, "F:\\PROFILE.SYS", "F:\\PROFILE.BAT"},
        {"one argument", bothEntries, {"A:\\ARG.SYS"}, "A:\\ARG.SYS", "F:\\PROFILE.BAT"},
        {"one argument, empty profile", "", {"A:\\ARG.SYS"}, "A:\\ARG.SYS", "D:\\AUTOEXEC.BAT"},
        {"two arguments",
         bothEntries,
         {"A:\\ARG.SYS", "/host/arg.bat"},
         "A:\\ARG.SYS",
         "/host/arg.bat"},
        {"further arguments are ignored", "", {"1", "2", "3"}, "1", "2"},
        {"an empty argument is taken as given", bothEntries, {""}, "", "F:\\PROFILE.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFileSettings();
        WriteProfile(BinDirectory(), c.profile);
        // Argument 0 is the program's own path, which decides where the profile is looked for; the
        // file names start at argument 1.
        std::vector<std::string> arguments{Program()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        LoadFileSettings(arguments);
        EXPECT_EQ(ConfigFile, c.config);
        EXPECT_EQ(AutoexecFile, c.autoexec);
    }
}

TEST_F(FileSettings, EnableCommentsComesFromTheProfileAndIsOnWhenAbsent) {
    struct Case {
        const char* entries;
        int comments;
    };
    const Case cases[] = {
        {"Enable Comments=0\n", 0},
        {"Enable Comments=1\n", 1},
        {"", 1},
        {"EnableComments=0\nenable comments=0\n", 1},  // the key is matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // A reset leaves CommentsEnabled at 0, so the 1 expected without an entry must have been
        // set by the load.
        ResetFileSettings();
        WriteProfile(BinDirectory(), c.entries);
        LoadFileSettings({Program()});
        EXPECT_EQ(CommentsEnabled, c.comments);
    }
}

TEST_F(FileSettings, AProfileThatCannotBeOpenedLeavesArgumentsAndDefaults) {
    SetBootDrive("E");
    // The path exists but cannot be read as a profile. IniFile still names it, and the values fall
    // back to the argument and to boot drive E.
    fs::create_directories(BinDirectory() / "TOLV.INI");  // a directory is no profile
    LoadFileSettings({Program(), "X:\\ARG.SYS"});
    EXPECT_EQ(IniFile, (BinDirectory() / "TOLV.INI").string());
    EXPECT_EQ(ConfigFile, "X:\\ARG.SYS");
    EXPECT_EQ(AutoexecFile, "E:\\AUTOEXEC.BAT");
    EXPECT_EQ(CommentsEnabled, 1);
}

TEST_F(FileSettings, TheProfileLiesBesideTheProgramWhateverTheWorkingDirectory) {
    WriteProfile(BinDirectory(), "CONFIG.SYS=/from/bin/CONFIG.SYS\nEnable Comments=0\n");
    WriteProfile(temp_.root() / "elsewhere", "CONFIG.SYS=/from/elsewhere/CONFIG.SYS\n");
    // A second profile lies in the new working directory with another CONFIG.SYS, so a lookup
    // relative to that directory would be noticed.
    fs::current_path(temp_.root() / "elsewhere");
    LoadFileSettings({Program()});
    EXPECT_EQ(IniFile, BinDirectory().string() + "/TOLV.INI");
    EXPECT_EQ(ConfigFile, "/from/bin/CONFIG.SYS");
    EXPECT_EQ(CommentsEnabled, 0);
    EXPECT_EQ(ConfigBackup, ".\\CONFIG.SAV");
    EXPECT_EQ(AutoexecBackup, ".\\AUTOEXEC.SAV");
}

TEST_F(FileSettings, AProgramOnAnOs2DriveKeepsItsProfileInItsOwnDirectory) {
    const fs::path driveE = temp_.MapDrive("e", temp_.root() / "drive_e");
    fs::create_directories(driveE / "UTIL");
    // The test writes the profile through the host directory behind drive E, while the program
    // path is given in OS/2 form. IniFile must keep the OS/2 form.
    WriteProfile(driveE / "UTIL", "CONFIG.SYS=E:\\CONFIG.SYS\n");
    fs::current_path(temp_.root());
    LoadFileSettings({"E:\\UTIL\\TOLV.EXE"});
    EXPECT_EQ(IniFile, "E:\\UTIL\\TOLV.INI");
    EXPECT_EQ(ConfigFile, "E:\\CONFIG.SYS");
}

TEST_F(FileSettings, LongArgumentsAndEntriesAreKeptWhole) {
    // This makes 312 characters, more than a fixed OS/2 path buffer of 260 would hold, so a cut
    // anywhere on the way would show in the comparison.
    const std::string longConfig = "/" + std::string(300, 'c') + "/CONFIG.SYS";
    const std::string longAutoexec = "/" + std::string(300, 'a') + "/AUTOEXEC.BAT";
    WriteProfile(BinDirectory(), "CONFIG.SYS=" + longConfig + "\n");
    LoadFileSettings({Program()});
    EXPECT_EQ(ConfigFile, longConfig);

    // Without the reset, the long name from the first load could pass for the result of the
    // second.
    ResetFileSettings();
    LoadFileSettings({Program(), longConfig, longAutoexec});
    EXPECT_EQ(ConfigFile, longConfig);
    EXPECT_EQ(AutoexecFile, longAutoexec);
}

// A program directory that cannot be written: a read-only directory, or for a user who may write
// anywhere, a directory of the kernel's that nobody may write.
std::optional<std::string> UnwritableDirectory(const fs::path& scratch) {
    const fs::path installed = scratch / "installed";
    fs::create_directories(installed);
    fs::permissions(installed, fs::perms::owner_read | fs::perms::owner_exec);
    // The access call asks what this user can really do. For root it succeeds in spite of the mode
    // bits, which is why a second directory is tried.
    if (::access(installed.c_str(), W_OK) != 0) {
        return installed.string();
    }
    if (::access("/proc/sys", W_OK) != 0) {
        return std::string("/proc/sys");
    }
    return std::nullopt;
}

TEST_F(FileSettings, AnInstalledProgramKeepsItsProfileInTheUserConfigDirectory) {
    const std::optional<std::string> installed = UnwritableDirectory(temp_.root());
    if (!installed) {
        GTEST_SKIP() << "no directory here is closed to this user";
    }
    // No program file is created there: only its path is given, and the directory alone decides
    // where the profile goes.
    const std::string program = *installed + "/tollvane";
    const fs::path home = temp_.root() / "home";
    struct Case {
        const char* name;
        std::optional<std::string> configHome;  // nullopt: unset
        fs::path directory;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", (temp_.root() / "xdg").string(), temp_.root() / "xdg" / "tollvane"},
        {"unset", std::nullopt, home / ".config" / "tollvane"},
        {"empty", std::string(), home / ".config" / "tollvane"},
        {"relative, so ignored", std::string("relative/config"), home / ".config" / "tollvane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFileSettings();
        // Both candidates are deleted before each case, so the directory found afterwards must
        // have been created by LoadFileSettings.
        fs::remove_all(temp_.root() / "xdg");
        fs::remove_all(home);
        if (c.configHome) {
            ::setenv("XDG_CONFIG_HOME", c.configHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        LoadFileSettings({program});
        EXPECT_EQ(IniFile, (c.directory / "TOLV.INI").string());
        EXPECT_TRUE(fs::is_directory(c.directory));
    }

    // The profile there is the one that is read.
    ::setenv("XDG_CONFIG_HOME", (temp_.root() / "xdg").c_str(), 1);
    // The load has to look in the directory it names, not just report it: this entry can come from
    // no other place.
    WriteProfile(temp_.root() / "xdg" / "tollvane", "AUTOEXEC.BAT=/from/xdg/AUTOEXEC.BAT\n");
    ResetFileSettings();
    LoadFileSettings({program});
    EXPECT_EQ(AutoexecFile, "/from/xdg/AUTOEXEC.BAT");
}

// An installed program (bin/ beside share/tollvane) keeps its profile in the user's
// configuration directory though it could write its own, unless a profile already stands
// beside it.
TEST_F(FileSettings, AnInstalledLayoutUsesTheUserConfigDirectoryUnlessAProfileStandsBeside) {
    const fs::path installed = temp_.root() / "usr";
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share" / "tollvane");
    const std::string program = (installed / "bin" / "tollvane").string();

    // The bin directory can be written here, so it is the share/tollvane directory beside it that
    // sends the profile to the user's configuration directory.
    LoadFileSettings({program});
    EXPECT_EQ(IniFile, (temp_.root() / "xdg" / "tollvane" / "TOLV.INI").string());

    WriteProfile(installed / "bin", "CONFIG.SYS=/beside/CONFIG.SYS\n");
    // The same program is loaded again with one difference, a profile beside it, and that profile
    // now wins over the installed layout.
    LoadFileSettings({program});
    EXPECT_EQ(IniFile, (installed / "bin" / "TOLV.INI").string());
    EXPECT_EQ(ConfigFile, "/beside/CONFIG.SYS");
}

TEST_F(FileSettings, AProgramOnADriveThatIsNotMappedKeepsItsProfileInTheUserConfigDirectory) {
    // Drive Q has no host directory, so there is no place beside the program for a profile.
    LoadFileSettings({"Q:\\UTIL\\TOLV.EXE"});
    EXPECT_EQ(IniFile, (temp_.root() / "xdg" / "tollvane" / "TOLV.INI").string());
}

TEST_F(FileSettings, ResetPutsBackTheInitialTexts) {
    SetBootDrive("D");
    LoadFileSettings({Program(), "X:\\A.SYS", "X:\\B.BAT"});
    // Both handles get a value other than NULLHANDLE first, as otherwise the checks after the
    // reset would prove nothing.
    AnchorBlock = 7;
    HelpInstance = 8;
    ResetFileSettings();
    // The reset gives the fixed C: names although the prefix still says D; the boot drive counts
    // again only at the next load.
    EXPECT_EQ(ConfigFile, "C:\\CONFIG.SYS");
    EXPECT_EQ(AutoexecFile, "C:\\AUTOEXEC.BAT");
    EXPECT_EQ(IniFile, "");
    EXPECT_EQ(CommentsEnabled, 0);
    EXPECT_EQ(AnchorBlock, NULLHANDLE);
    EXPECT_EQ(HelpInstance, NULLHANDLE);
}

}  // namespace
