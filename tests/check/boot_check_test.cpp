// The boot check: which statements name files and directories that the mapped drives do not
// hold, looked up as the system looks them up, and what it says about them.

#include "check/boot_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "check/check_texts.h"
#include "platform/base/host_drives.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane::check {
namespace {

using testing::TempPrefix;

// Drives C and D mapped to directories of their own, E to a directory that is gone; the other
// letters are not mapped.
class BootCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        temp_.MapDrive("c", temp_.root() / "drive_c");
        temp_.MapDrive("d", temp_.root() / "drive_d");
        // The link e: is there, but "gone" is not created, so the drive leads nowhere. The table
        // expects the same reason for it as for Q:, which has no link at all: "is not mapped".
        fs::create_directory_symlink(temp_.root() / "gone", temp_.prefix() / "dosdevices" / "e:");
    }

    // Lays out "C:OS2/BOOT/COM.SYS" (an empty file) or "C:OS2/DLL/" (a directory).
    void Lay(const std::string& entry) const {
        // Only a leading 'D' chooses drive_d. An entry with another letter lands on drive_c, so a
        // table entry for a third drive would quietly go to the wrong place.
        const fs::path drive = temp_.root() / (entry[0] == 'D' ? "drive_d" : "drive_c");
        // Letter and colon are cut off: "C:OS2/DLL/" leaves "OS2/DLL/". An entry has no slash
        // after the colon, since joining a path that starts with one would drop the drive's
        // directory.
        const std::string rest = entry.substr(2);
        // "D:" leaves nothing, which stands for the drive's root. Emptiness is tested first
        // because back() may not be called on an empty string.
        if (rest.empty() || rest.back() == '/') {
            fs::create_directories(drive / rest);
        } else {
            // The entries do not list parent directories on their own, so Write has to make OS2
            // and BOOT on the way to COM.SYS.
            TempPrefix::Write(drive / rest, "");
        }
    }

    // The lines of the findings of `file`, as the command line prints them.
    static std::vector<std::string> Lines(const FileCheck& file) {
        // The order of the findings is kept, so a comparison with an expected list fails on a
        // changed order as well as on changed words.
        std::vector<std::string> lines;
        for (const Finding& finding : file.findings) {
            lines.push_back(FindingLine(finding));
        }
        return lines;
    }

    // GoogleTest builds a new fixture for each TEST_F, so no test sees another's drives. Cases
    // that run in a loop inside one test do share them and have to clear up between rounds.
    TempPrefix temp_;
};

// Chooses the function that checks the file. The file is called BOOT.TXT in both cases, so its
// name gives no hint of which statements count.
enum class File { Config, Autoexec };

// One file, what the drives hold and the exact lines expected of the check. An empty `findings`
// means that nothing may be reported.
struct Case {
    const char* what;
    File file;
    std::vector<std::string> lines;    // the file's lines
    std::vector<std::string> entries;  // what the drives hold
    std::vector<std::string> findings;
    // Stands last with a default, so that only cases about another boot drive need to give it.
    char bootDrive = 'C';
};

const Case kCases[] = {
    {"a driver that is there",
     File::Config,
     {"DEVICE=C:\\OS2\\BOOT\\COM.SYS"},
     {"C:OS2/BOOT/COM.SYS"},
     {}},
    {"a driver that is not there, with parameters",
     File::Config,
     {"BUFFERS=90", "DEVICE=C:\\OS2\\BOOT\\CDROM.SYS /Q"},
     {"C:OS2/BOOT/COM.SYS"},
     {"2: DEVICE=C:\\OS2\\BOOT\\CDROM.SYS /Q: missing C:\\OS2\\BOOT\\CDROM.SYS"}},
    {"letters in another case on both sides",
     File::Config,
     {"device=c:\\os2\\boot\\Com.Sys", "Ifs=C:\\OS2\\HPFS.IFS /CACHE:64"},
     {"C:Os2/boot/COM.sys", "C:Os2/hpfs.ifs"},
     {}},
    {"a directory where a file is wanted",
     File::Config,
     {"DEVICE=C:\\OS2\\BOOT"},
     {"C:OS2/BOOT/"},
     {"1: DEVICE=C:\\OS2\\BOOT: missing C:\\OS2\\BOOT"}},
    {"BASEDEV= without a path, found in \\OS2\\BOOT, the root and \\OS2",
     File::Config,
     {"BASEDEV=IBM1S506.ADD", "BASEDEV=OS2DASD.DMD /Q", "basedev=print01.sys"},
     {"C:OS2/BOOT/IBM1S506.ADD", "C:OS2DASD.DMD", "C:OS2/PRINT01.SYS"},
     {}},
    {"BASEDEV= found nowhere, and one with a path of its own",
     File::Config,
     {"BASEDEV=FLOPPY.ADD", "BASEDEV=C:\\OS2\\FLOPPY.ADD"},
     {"C:OS2/DLL/FLOPPY.ADD", "C:OS2/BOOT/"},
     {"1: BASEDEV=FLOPPY.ADD: missing FLOPPY.ADD",
      "2: BASEDEV=C:\\OS2\\FLOPPY.ADD: missing C:\\OS2\\FLOPPY.ADD"}},
    {"names without a drive lie on the boot drive",
     File::Config,
     {"RUN=\\OS2\\CACHE.EXE /LAZY:ON", "CALL=OS2\\CMD.EXE", "PROTSHELL=\\OS2\\PMSHELL.EXE"},
     {"D:OS2/CACHE.EXE", "D:OS2/CMD.EXE", "C:OS2/PMSHELL.EXE"},
     {"3: PROTSHELL=\\OS2\\PMSHELL.EXE: missing D:\\OS2\\PMSHELL.EXE"},
     'D'},
    {"the shells: the program is the first word",
     File::Config,
     {"SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE", "SET COMSPEC=C:\\OS2\\CMD.EXE /K START.CMD"},
     {"C:OS2/CMD.EXE"},
     {"1: SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE: missing C:\\OS2\\PMSHELL.EXE"}},
    {"a drive that is not mapped, or whose directory is gone, cannot be checked",
     File::Config,
     {"IFS=Q:\\JFS.IFS", "DEVICE=E:\\X.SYS"},
     {},
     {"1: IFS=Q:\\JFS.IFS: cannot be checked: Q:\\JFS.IFS (drive Q: is not mapped)",
      "2: DEVICE=E:\\X.SYS: cannot be checked: E:\\X.SYS (drive E: is not mapped)"}},
    {"BASEDEV= without a path on a boot drive that is not mapped",
     File::Config,
     {"BASEDEV=FLOPPY.ADD"},
     {},
     {"1: BASEDEV=FLOPPY.ADD: cannot be checked: FLOPPY.ADD (drive G: is not mapped)"},
     'G'},
    {"remarks, empty values and statements that name no file are passed over",
     File::Config,
     {"REM DEVICE=C:\\GONE.SYS", "rem BASEDEV=GONE.ADD", "DEVICE=", "SET HELP=C:\\GONE",
      "DEVINFO=KBD,GR,C:\\GONE.DCP", "SHELL=C:\\GONE.COM", "SET PATHS=C:\\GONE"},
     {},
     {}},
    {"a statement after blanks, or with SET and several blanks, is still one",
     File::Config,
     {"  DEVICE=C:\\GONE.SYS", "\t BASEDEV=X.ADD", "SET  PATH=C:\\OS2;C:\\GONE",
      "\tset\tcomspec=C:\\OS2\\CMD.EXE"},
     {"C:OS2/CMD.EXE"},
     {"1:   DEVICE=C:\\GONE.SYS: missing C:\\GONE.SYS", "2: \t BASEDEV=X.ADD: missing X.ADD",
      "3: SET  PATH=C:\\OS2;C:\\GONE: missing C:\\GONE"}},
    {"a directory list with one missing element",
     File::Config,
     {"LIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;C:\\;"},
     {"C:OS2/DLL/"},
     {"1: LIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;C:\\;: missing C:\\MMOS2\\DLL"}},
    {"search lists: blanks around elements, the root, relative elements, other drives",
     File::Config,
     {"set path=C:\\OS2 ; \\OS2\\SYSTEM\\;BIN;..;D:;Q:\\TOOLS;D:\\GONE",
      "SET DPATH=C:\\OS2\\SYSTEM;C:\\OS2\\SYSTEM.INI"},
     {"C:OS2/SYSTEM/", "D:", "C:OS2/SYSTEM.INI"},
     {"1: set path=C:\\OS2 ; \\OS2\\SYSTEM\\;BIN;..;D:;Q:\\TOOLS;D:\\GONE: cannot be checked: "
      "Q:\\TOOLS (drive Q: is not mapped)",
      "1: set path=C:\\OS2 ; \\OS2\\SYSTEM\\;BIN;..;D:;Q:\\TOOLS;D:\\GONE: missing D:\\GONE",
      "2: SET DPATH=C:\\OS2\\SYSTEM;C:\\OS2\\SYSTEM.INI: missing C:\\OS2\\SYSTEM.INI"}},
    {"the swap directory is the first word of SWAPPATH=",
     File::Config,
     {"SWAPPATH=C:\\OS2\\SYSTEM 2048 4096", "SWAPPATH=D:\\SWAP 2048 4096"},
     {"C:OS2/SYSTEM/"},
     {"2: SWAPPATH=D:\\SWAP 2048 4096: missing D:\\SWAP"}},
    {"AUTOEXEC.BAT: each directory of PATH, in each way of writing it",
     File::Autoexec,
     {"@ECHO OFF", "PATH C:\\OS2;C:\\DOS", "path=C:\\OS2\\MDOS;%PATH%", "@SET PATH=C:\\WIN",
      "REM PATH C:\\GONE", "PATHS C:\\GONE", "DEVICE=C:\\GONE.SYS"},
     {"C:OS2/MDOS/"},
     {"2: PATH C:\\OS2;C:\\DOS: missing C:\\DOS", "4: @SET PATH=C:\\WIN: missing C:\\WIN"}},
};

// Each case writes its file and its entries, runs one check and empties both drives again. The
// cases share one fixture, so anything left behind could satisfy a later case.
TEST_F(BootCheckTest, FindsWhatTheStatementsNameAndTheDrivesLack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const std::string& line : c.lines) {
            // These lines end in CR LF, while the tests further down write LF alone, so both line
            // ends are read.
            text += line + "\r\n";
        }
        // The file lies on drive C even where the case boots from D or G. The boot drive is
        // therefore passed on its own, and an unmapped G does not keep the file from being read.
        const fs::path file = temp_.root() / "drive_c" / "BOOT.TXT";
        TempPrefix::Write(file, text);
        for (const std::string& entry : c.entries) {
            Lay(entry);
        }
        const FileCheck check = c.file == File::Config ? CheckConfigSys("C:\\BOOT.TXT", c.bootDrive)
                                                       : CheckAutoexec("C:\\BOOT.TXT", c.bootDrive);
        // A file that could not be read has no findings either, and would pass the cases that
        // expect none.
        EXPECT_TRUE(check.read);
        EXPECT_EQ(Lines(check), c.findings);
        // The next case starts from empty drives.
        for (const char* drive : {"drive_c", "drive_d"}) {
            // The whole directory goes, BOOT.TXT with it, and is made again at once: the mapping
            // still points to it, and a drive whose directory is gone counts as not mapped.
            fs::remove_all(temp_.root() / drive);
            fs::create_directory(temp_.root() / drive);
        }
    }
}

// The layout stays the same for all rows; only the two files are rewritten. Each row is checked
// once with findings and once for the verdict alone.
TEST_F(BootCheckTest, CountsStatementsOnceAndSaysWhatItFound) {
    Lay("C:OS2/DLL/");
    Lay("C:OS2/BOOT/COM.SYS");
    struct Verdict {
        std::vector<std::string> config;
        std::vector<std::string> autoexec;  // empty: no AUTOEXEC.BAT
        // Counts statements, not names: LIBPATH=C:\GONE;C:\OS2\DLL;C:\LOST lacks two directories
        // and counts as 1.
        std::size_t missing;
        std::string text;
    };
    // Missing statements are summed over both files: in the third row DEVICE, LIBPATH and PATH
    // make 3, though C:\LOST is named in two of them. A statement with both a missing and an
    // uncheckable name counts as missing: in the fourth row LIBPATH=Q:\DLL;C:\GONE is the 1
    // missing, and only DEVICE=Q:\X.SYS is left as unchecked.
    const Verdict verdicts[] = {
        {{"DEVICE=C:\\OS2\\BOOT\\COM.SYS", "LIBPATH=C:\\OS2\\DLL"},
         {"PATH C:\\OS2\\DLL"},
         0,
         "All files that the statements name are there"},
        {{"LIBPATH=C:\\GONE;C:\\OS2\\DLL;C:\\LOST"},
         {},
         1,
         "1 statement names a file that is not there"},
        {{"DEVICE=C:\\GONE.SYS", "LIBPATH=C:\\GONE;C:\\LOST"},
         {"PATH C:\\LOST"},
         3,
         "3 statements name files that are not there"},
        {{"DEVICE=Q:\\X.SYS", "LIBPATH=Q:\\DLL;C:\\GONE"},
         {},
         1,
         "1 statement names a file that is not there; 1 statement cannot be checked"},
        {{"DEVICE=Q:\\X.SYS", "IFS=R:\\Y.IFS"},
         {},
         0,
         "All files on the mapped drives are there; 2 statements cannot be checked"},
    };
    for (const Verdict& v : verdicts) {
        std::string config;
        for (const std::string& line : v.config) {
            config += line + "\n";
        }
        TempPrefix::Write(temp_.root() / "drive_c" / "CONFIG.SYS", config);
        std::string autoexec;
        for (const std::string& line : v.autoexec) {
            autoexec += line + "\n";
        }
        // Written for each row, so that the row before leaves nothing behind. With no lines the
        // file is empty but can still be read, and the verdict does not name it.
        TempPrefix::Write(temp_.root() / "drive_c" / "AUTOEXEC.BAT", autoexec);
        const BootCheck check = CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT");
        EXPECT_EQ(MissingStatements(check), v.missing) << v.text;
        EXPECT_EQ(VerdictText(check), v.text);
        // The status line's check keeps only the counts, and comes to the same verdict.
        const BootCheck brief =
            CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT", FindingDetail::ForVerdict);
        EXPECT_EQ(VerdictText(brief), v.text);
        EXPECT_EQ(MissingStatements(brief), v.missing) << v.text;
        EXPECT_EQ(UncheckedStatements(brief), UncheckedStatements(check)) << v.text;
        // Holds for the rows with missing statements too, so the counts compared above cannot be
        // taken from the list of findings.
        EXPECT_TRUE(brief.config.findings.empty()) << v.text;
    }
}

TEST_F(BootCheckTest, EachCheckLooksAtTheDrivesAsTheyAreNow) {
    // A name is looked for once in a check, for every statement that names it; a later check
    // sees the drives afresh.
    TempPrefix::Write(temp_.root() / "drive_c" / "CONFIG.SYS",
                      "DEVICE=C:\\OS2\\X.SYS\nRUN=c:\\os2\\x.sys\nDEVICE=C:\\OS2\\X.SYS /Q\n");
    // The empty second name leaves AUTOEXEC.BAT out. The three statements name one file, once in
    // lower case and once with a parameter, and each of them counts.
    EXPECT_EQ(MissingStatements(CheckBootFiles("C:\\CONFIG.SYS", "")), 3u);
    Lay("C:OS2/X.SYS");
    // CONFIG.SYS is unchanged here. Only the drive differs, so an answer kept from the check
    // before would still give 3.
    EXPECT_EQ(MissingStatements(CheckBootFiles("C:\\CONFIG.SYS", "")), 0u);
    // Without this entry C:\CONFIG.SYS leads nowhere, so the next check is given the file's host
    // path. The names inside it still begin with C: and can no longer be checked.
    fs::remove(temp_.prefix() / "dosdevices" / "c:");
    EXPECT_EQ(VerdictText(CheckBootFiles((temp_.root() / "drive_c" / "CONFIG.SYS").string(), "",
                                         FindingDetail::ForVerdict)),
              "All files on the mapped drives are there; 3 statements cannot be checked");
}

// The status line is checked anew after every Save: what the last check found is reused only
// where nothing it rests on changed, whether a line of the file or what a drive holds. The drives
// are laid out well before the first check, as on a real system, so that the second check could
// take what the first found in their directories.
TEST(BootCheckAgain, SeesWhatChangedSinceTheLastCheck) {
    // Three statements lack something in the layout below: B.SYS, D:\LIB in LIBPATH, and C:\GONE
    // in the PATH of AUTOEXEC.BAT. The counts in the table start from this 3.
    const std::string config =
        "REM head\nDEVICE=C:\\OS2\\BOOT\\A.SYS\nDEVICE=C:\\OS2\\BOOT\\B.SYS\n"
        "LIBPATH=C:\\OS2\\DLL;D:\\LIB\nRUN=C:\\OS2\\LINKED.EXE\nREM tail\n";
    // One thing that happens between two checks, on the drives or in CONFIG.SYS, and the counts
    // that the second check must reach.
    struct Change {
        const char* what;
        std::function<void(const fs::path& root, const fs::path& dosdevices)> change;
        std::string configAfter;  // empty: as before
        std::size_t missing;
        std::size_t unchecked;
    };
    // Each count follows from the 3 of the start. Unmapping D moves LIBPATH from missing to
    // unchecked, giving 2 and 1. The added lines bring two missing names, C:\NEW.SYS and
    // C:\NEW.EXE, and one that is there, A.SYS, giving 5. Removing the line of B.SYS gives 2.
    const Change cases[] = {
        {"nothing changed", [](const fs::path&, const fs::path&) {}, "", 3, 0},
        {"a missing driver put in place",
         [](const fs::path& root, const fs::path&) {
             // The directory was already looked at when B.SYS was missing from it, so the second
             // check must notice the new entry: 3 becomes 2.
             TempPrefix::Write(root / "drive_c/OS2/BOOT/B.SYS", "");
         },
         "", 2, 0},
        {"a driver removed",
         [](const fs::path& root, const fs::path&) { fs::remove(root / "drive_c/OS2/BOOT/A.SYS"); },
         "", 4, 0},
        {"a driver replaced by a directory of its name",
         [](const fs::path& root, const fs::path&) {
             fs::remove(root / "drive_c/OS2/BOOT/A.SYS");
             // The name A.SYS is in the directory again, so a list of names alone would look
             // unchanged. What the name stands for has to be looked at anew: a directory is no
             // driver, and 3 becomes 4.
             fs::create_directory(root / "drive_c/OS2/BOOT/A.SYS");
         },
         "", 4, 0},
        {"what a link leads to removed elsewhere",
         [](const fs::path& root, const fs::path&) { fs::remove(root / "elsewhere/TARGET.EXE"); },
         "", 4, 0},
        {"a directory made on another drive",
         [](const fs::path& root, const fs::path&) { fs::create_directory(root / "drive_d/LIB"); },
         "", 2, 0},
        {"a drive no longer mapped",
         [](const fs::path&, const fs::path& dosdevices) { fs::remove(dosdevices / "d:"); }, "", 2,
         1},
        {"a line of the file changed", [](const fs::path&, const fs::path&) {},
         "REM head\nDEVICE=C:\\OS2\\BOOT\\C.SYS\nDEVICE=C:\\OS2\\BOOT\\B.SYS\n"
         "LIBPATH=C:\\OS2\\DLL;D:\\LIB\nRUN=C:\\OS2\\LINKED.EXE\nREM tail\n",
         4, 0},
        {"lines added before and after the others", [](const fs::path&, const fs::path&) {},
         "DEVICE=C:\\NEW.SYS\n" + config + "RUN=C:\\OS2\\BOOT\\A.SYS\nRUN=C:\\NEW.EXE\n", 5, 0},
        {"a line removed", [](const fs::path&, const fs::path&) {},
         "REM head\nDEVICE=C:\\OS2\\BOOT\\A.SYS\nLIBPATH=C:\\OS2\\DLL;D:\\LIB\n"
         "RUN=C:\\OS2\\LINKED.EXE\nREM tail\n",
         2, 0},
    };
    for (const Change& test : cases) {
        // A layout of its own for each case, since the changes remove files, a link's target or a
        // mapping that the next case needs.
        TempPrefix temp;
        const fs::path c = temp.MapDrive("c", temp.root() / "drive_c");
        temp.MapDrive("d", temp.root() / "drive_d");
        TempPrefix::Write(c / "OS2/BOOT/A.SYS", "");
        // This directory is there throughout, so D:\LIB alone decides whether the LIBPATH
        // statement is missing something.
        fs::create_directories(c / "OS2/DLL");
        TempPrefix::Write(temp.root() / "elsewhere/TARGET.EXE", "");
        // The target lies outside the drive. Removing it changes nothing in C:\OS2, where the link
        // itself stays, so the state of that directory does not tell that the program is gone.
        fs::create_symlink(temp.root() / "elsewhere/TARGET.EXE", c / "OS2/LINKED.EXE");
        TempPrefix::Write(c / "CONFIG.SYS", config);
        TempPrefix::Write(c / "AUTOEXEC.BAT", "PATH C:\\OS2;C:\\GONE\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));

        const BootCheck first =
            CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT", FindingDetail::ForVerdict);
        EXPECT_EQ(MissingStatements(first), 3u) << test.what;
        // The change follows the first check without a wait, so it must be seen even when almost
        // no time has passed.
        test.change(temp.root(), temp.prefix() / "dosdevices");
        // Where the case gives no new text, CONFIG.SYS is not even rewritten, and only the drives
        // can differ between the two checks.
        if (!test.configAfter.empty()) {
            TempPrefix::Write(c / "CONFIG.SYS", test.configAfter);
        }
        const BootCheck again =
            CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT", FindingDetail::ForVerdict);
        EXPECT_EQ(MissingStatements(again), test.missing) << test.what;
        EXPECT_EQ(UncheckedStatements(again), test.unchecked) << test.what;
        // The dialog's check takes nothing from earlier checks.
        const BootCheck whole = CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT");
        EXPECT_EQ(MissingStatements(whole), test.missing) << test.what;
        EXPECT_EQ(UncheckedStatements(whole), test.unchecked) << test.what;
    }
}

// Three situations: one file read and one not, neither read, and no AUTOEXEC.BAT asked for.
TEST_F(BootCheckTest, AFileThatCannotBeReadIsNotCheckedAndIsNamed) {
    TempPrefix::Write(temp_.root() / "drive_c" / "CONFIG.SYS", "DEVICE=C:\\GONE.SYS\n");
    BootCheck check = CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT");
    // An assertion that ends the test, since the next line reaches into the optional.
    ASSERT_TRUE(check.autoexec);
    EXPECT_FALSE(check.autoexec->read);
    EXPECT_EQ(VerdictText(check),
              "1 statement names a file that is not there; C:\\AUTOEXEC.BAT cannot be read");

    // One file is absent from a mapped drive, the other lies on a drive that is not mapped. The
    // verdict names both in the same way and, as nothing was checked, does not claim that the
    // files are there.
    check = CheckBootFiles("C:\\NONE.SYS", "Q:\\AUTOEXEC.BAT");
    EXPECT_FALSE(check.config.read);
    EXPECT_TRUE(check.config.findings.empty());
    EXPECT_EQ(VerdictText(check), "C:\\NONE.SYS and Q:\\AUTOEXEC.BAT cannot be read");

    // An empty name leaves `autoexec` without a value, which differs from a file that was asked
    // for and could not be read: that one has a value whose `read` is false.
    check = CheckBootFiles("C:\\NONE.SYS", "");
    EXPECT_FALSE(check.autoexec);
    EXPECT_EQ(VerdictText(check), "C:\\NONE.SYS cannot be read");
}

TEST_F(BootCheckTest, TheBootDriveIsTheOneInWhoseRootCONFIGSYSLies) {
    // The prefix's own boot drive answers for a file elsewhere.
    TempPrefix::Write(temp_.prefix() / "tollvane.ini", "[system]\nboot_drive = F\n");
    EXPECT_EQ(BootDriveOf("D:\\CONFIG.SYS"), 'D');
    // The letter may be small and the backslash absent; the answer is still a capital D.
    EXPECT_EQ(BootDriveOf("d:config.sys"), 'D');
    // A host path counts as well, when it leads to the root of a mapped drive.
    EXPECT_EQ(BootDriveOf((temp_.root() / "drive_d" / "CONFIG.SYS").string()), 'D');
    // On drive D but not in its root, so the setting in tollvane.ini decides.
    EXPECT_EQ(BootDriveOf("D:\\BACKUP\\CONFIG.SYS"), 'F');
    // This directory holds drive_c and drive_d but is the root of neither, so the setting decides
    // here too.
    EXPECT_EQ(BootDriveOf((temp_.root() / "CONFIG.SYS").string()), 'F');

    // And so CheckBootFiles looks for D:\OS2\PMSHELL.EXE.
    TempPrefix::Write(temp_.root() / "drive_d" / "CONFIG.SYS", "PROTSHELL=\\OS2\\PMSHELL.EXE\n");
    // Laid on C only: a search on the wrong drive would find it there, and the finding expected
    // below would be absent.
    Lay("C:OS2/PMSHELL.EXE");
    const BootCheck check = CheckBootFiles("D:\\CONFIG.SYS", "");
    EXPECT_EQ(
        Lines(check.config),
        std::vector<std::string>{"1: PROTSHELL=\\OS2\\PMSHELL.EXE: missing D:\\OS2\\PMSHELL.EXE"});
}

// Every entry under `root`, with the bytes of each file: shows anything created or changed.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // A map sorts by path, so two trees compare equal whatever order the directory iteration
    // takes.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Whatever is not a regular file gets the same mark, a link that leads nowhere included,
        // since the question follows links.
        tree[entry.path().string()] =
            entry.is_regular_file() ? TempPrefix::Read(entry.path()) : std::string("(dir)");
    }
    return tree;
}

TEST_F(BootCheckTest, ChangesNothingOnTheDrives) {
    TempPrefix::Write(temp_.root() / "drive_c" / "CONFIG.SYS",
                      "DEVICE=C:\\NEW\\DIR\\X.SYS\r\nLIBPATH=C:\\NEW;D:\\LIB\r\nBASEDEV=Y.ADD\r\n");
    TempPrefix::Write(temp_.root() / "drive_c" / "AUTOEXEC.BAT", "PATH C:\\NEW\\DOS\r\n");
    // Taken after the two files are written, so the comparison covers the check alone.
    const auto before = Tree(temp_.root());
    const BootCheck check = CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT");
    // DEVICE, LIBPATH, BASEDEV and PATH, with LIBPATH counted once for its two directories. The
    // count also shows that the names were really looked up, without which an unchanged tree would
    // prove little.
    EXPECT_EQ(MissingStatements(check), 4u);
    EXPECT_EQ(Tree(temp_.root()), before);
}

// Nothing is laid out by hand here: CONFIG.SYS and AUTOEXEC.BAT have to come from EnsurePrefix,
// and what they name has to be there too.
TEST(SampleDrive, ChecksClean) {
    TempPrefix temp;
    EnsurePrefix();
    const BootCheck check = CheckBootFiles("C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT");
    EXPECT_TRUE(check.config.read);
    // Ends the test if there is no value, because the loop below takes the address of what the
    // optional holds.
    ASSERT_TRUE(check.autoexec);
    EXPECT_TRUE(check.autoexec->read);
    std::vector<std::string> findings;
    for (const FileCheck* file : {&check.config, &*check.autoexec}) {
        for (const Finding& finding : file->findings) {
            // The path goes in front because the findings of both files share one list and their
            // line numbers alone would not tell them apart.
            findings.push_back(file->path + " " + FindingLine(finding));
        }
    }
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // findings themselves.
    EXPECT_EQ(findings, std::vector<std::string>{});
}

}  // namespace
}  // namespace tollvane::check
