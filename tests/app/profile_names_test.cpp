// Which file names the profile keeps after a run: files named on the command line are for that
// run only, whether OS/2 or host paths, and the profile keeps what the user set on the User
// settings page. Each case runs the whole program, from its entry point to its shutdown, and
// reads TOLV.INI afterwards.

#include <functional>
#include <string>
#include <vector>

#include "app/program_run.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"
#include "platform/base_services.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// Each test writes a profile, queues a script on driver_ and then calls Run, which starts the
// program with the given files and returns when the script's click on Exit has ended it. Only then
// does Entry read the profile back. The files under PROFILE, ARG, TYPED and host have different
// paths, so a stored name tells which source it came from. File settings and display records
// outlive a run, so Run resets the first and the looping tests clear the second after each case.
constexpr ULONG kConfigField = 7;
constexpr ULONG kAutoexecField = 8;
constexpr USHORT kSaveSettings = 10;
constexpr ULONG kDosFilesField = 9;

class ProfileNamesTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
        for (const char* file : {"PROFILE/CONFIG.SYS", "PROFILE/AUTOEXEC.BAT", "ARG/CONFIG.SYS",
                                 "ARG/AUTOEXEC.BAT", "TYPED/CONFIG.SYS"}) {
            // FILES=20 is the value that the Save case later turns into 30.
            WriteFile(DriveC(file),
                      std::string(file).ends_with(".SYS") ? "FILES=20\r\n" : "PROMPT $p$g\r\n");
        }
        WriteFile(Path("bin/TOLV.HLP"), "help\n");
        WriteFile(Path("host/CONFIG.SYS"), "FILES=20\r\n");
        WriteFile(Path("host/AUTOEXEC.BAT"), "PROMPT $p$g\r\n");
    }

    // A file of the sample drive C, by its host path.
    std::string DriveC(const std::string& name) const { return Path("prefix/drive_c/" + name); }

    // The program in bin/ of the test's directory, with its profile beside it.
    void WriteProfile(const std::string& entries) {
        // Entries go under [TOLV], so each needs its own CR LF. An empty string leaves both file
        // names absent.
        WriteFile(Path("bin/TOLV.INI"), "[TOLV]\r\nEnable Comments=0\r\n" + entries);
    }
    int Run(std::vector<std::string> files) {
        // The cases of a loop share one process, so names set by one would otherwise reach the
        // next.
        ResetFileSettings();  // as a new process starts
        // Argument zero places the program in bin/, next to the TOLV.INI and TOLV.HLP written
        // there; the files to edit follow it.
        files.insert(files.begin(), Path("bin/tollvane"));
        return TollvaneMain(files);
    }

    std::string Entry(const std::string& key) const {
        const HINI profile = PrfOpenProfile(NULLHANDLE, Path("bin/TOLV.INI"));
        // The default "(none)" tells an absent key from one stored with an empty value.
        std::string value = PrfQueryProfileString(profile, "TOLV", key, "(none)", 1000);
        PrfCloseProfile(profile);
        return value;
    }

    // Looked up at each call because every Run starts the program anew; call it from a script,
    // while the pages exist.
    static HWND UserPage() { return PageWindows[PageUserSettings]; }
};

// The profile must come out as it went in, however the run got its file names and whether or not
// it saved.
TEST_F(ProfileNamesTest, FilesNamedOnTheCommandLineAreForThatRunOnly) {
    struct Case {
        const char* what;
        std::string profile;  // entries besides Enable Comments=0
        std::vector<std::string> arguments;
        std::function<void(HWND mainWindow)> user;  // before Exit
        std::string config;                         // the entries afterwards
        std::string autoexec;
    };
    const std::string profileEntries =
        "CONFIG.SYS=C:\\PROFILE\\CONFIG.SYS\r\nAUTOEXEC.BAT=C:\\PROFILE\\AUTOEXEC.BAT\r\n";
    const auto nothing = [](HWND) {};
    // FILES goes from 20 to 30 in whichever CONFIG.SYS the run has open: the ARG one in the fourth
    // case, the boot drive's own in the last.
    const auto save = [this](HWND mainWindow) {
        // A change on a page, so that the Save writes a file and then refreshes.
        tollvane::UserTypeText(Control(PageWindows[PageDosSettings], kDosFilesField), "30");
        tollvane::UserClick(Control(mainWindow, CMD_SAVE));
    };
    const std::vector<Case> cases = {
        {"OS/2 paths, then Exit",
         profileEntries,
         {"C:\\ARG\\CONFIG.SYS", "C:\\ARG\\AUTOEXEC.BAT"},
         nothing,
         "C:\\PROFILE\\CONFIG.SYS",
         "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"host paths, then Exit",
         profileEntries,
         {Path("host/CONFIG.SYS"), Path("host/AUTOEXEC.BAT")},
         nothing,
         "C:\\PROFILE\\CONFIG.SYS",
         "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"a CONFIG.SYS only, then Exit",
         profileEntries,
         {"C:\\ARG\\CONFIG.SYS"},
         nothing,
         "C:\\PROFILE\\CONFIG.SYS",
         "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"OS/2 paths, a Save, then Exit",
         profileEntries,
         {"C:\\ARG\\CONFIG.SYS", "C:\\ARG\\AUTOEXEC.BAT"},
         save,
         "C:\\PROFILE\\CONFIG.SYS",
         "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"no profile entries and no arguments: the boot drive's files are not pinned",
         "",
         {},
         save,
         "(none)",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile(c.profile);
        // Queued before Run, which comes back only after the program has closed. Capturing c by
        // reference is fine, as the script is used up within this pass.
        driver_.Then([&](HWND mainWindow) {
            c.user(mainWindow);
            tollvane::UserClick(Control(mainWindow, CMD_EXIT));
        });

        EXPECT_EQ(Run(c.arguments), 0);

        EXPECT_TRUE(driver_.ScriptDone());
        // The message after << is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(display_.MessageBoxes().empty()) << display_.MessageBoxes().front().text;
        EXPECT_EQ(Entry("CONFIG.SYS"), c.config);
        EXPECT_EQ(Entry("AUTOEXEC.BAT"), c.autoexec);
        EXPECT_EQ(Entry("Enable Comments"), "0") << "the comments choice is stored as before";
        // Boxes recorded in this case would otherwise fail the emptiness check of the next.
        display_.ClearRecords();
    }
    // Shows that the Save in the fourth case did write, so the profile was not kept merely because
    // nothing happened.
    EXPECT_EQ(ReadFile(DriveC("ARG/CONFIG.SYS")), "FILES=30\r\n") << "the Save edited the argument";
}

// The run opens the ARG files while the profile names the PROFILE ones. Typing moves only the
// entry of the field that was typed in, so AUTOEXEC.BAT keeps its PROFILE name although the page
// shows the ARG one.
TEST_F(ProfileNamesTest, ANameTypedOnTheUserSettingsPageIsStored) {
    struct Case {
        const char* what;
        std::function<void(HWND mainWindow)> user;
        std::string config;
        std::string autoexec;
    };
    const auto typeName = [] {
        tollvane::UserTypeText(Control(UserPage(), kConfigField), "C:\\TYPED\\CONFIG.SYS");
    };
    const std::vector<Case> cases = {
        {"typed, then Exit", [&](HWND) { typeName(); }, "C:\\TYPED\\CONFIG.SYS",
         "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"typed, then Save",
         [&](HWND mainWindow) {
             typeName();
             tollvane::UserClick(Control(mainWindow, CMD_SAVE));
         },
         "C:\\TYPED\\CONFIG.SYS", "C:\\PROFILE\\AUTOEXEC.BAT"},
        {"typed and typed back: no change",
         [&](HWND) {
             // The field goes from ARG to TYPED and back to ARG. It ends as the run began, so it
             // counts as unchanged and the PROFILE name stays.
             typeName();
             tollvane::UserTypeText(Control(UserPage(), kConfigField), "C:\\ARG\\CONFIG.SYS");
         },
         "C:\\PROFILE\\CONFIG.SYS", "C:\\PROFILE\\AUTOEXEC.BAT"},
        // Save settings stores what the page shows, the command line's names too: the user
        // asked for them there.
        {"Save settings", [](HWND) { tollvane::UserClick(Control(UserPage(), kSaveSettings)); },
         "C:\\ARG\\CONFIG.SYS", "C:\\ARG\\AUTOEXEC.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile(
            "CONFIG.SYS=C:\\PROFILE\\CONFIG.SYS\r\nAUTOEXEC.BAT=C:\\PROFILE\\AUTOEXEC.BAT\r\n");
        driver_.Then([&](HWND mainWindow) {
            c.user(mainWindow);
            tollvane::UserClick(Control(mainWindow, CMD_EXIT));
        });

        EXPECT_EQ(Run({"C:\\ARG\\CONFIG.SYS", "C:\\ARG\\AUTOEXEC.BAT"}), 0);

        EXPECT_TRUE(driver_.ScriptDone());
        EXPECT_TRUE(display_.MessageBoxes().empty());
        EXPECT_EQ(Entry("CONFIG.SYS"), c.config);
        EXPECT_EQ(Entry("AUTOEXEC.BAT"), c.autoexec);
        display_.ClearRecords();
    }
}

TEST_F(ProfileNamesTest, AChangedNameThatNamesNoFileIsRefusedAtTheCloseAndTheProfileKeepsItsOwn) {
    // AUTOEXEC.BAT has no entry at first, so "(none)" at the end proves that the name typed for it
    // was not stored.
    WriteProfile("CONFIG.SYS=C:\\PROFILE\\CONFIG.SYS\r\n");
    driver_.Then([&](HWND mainWindow) {
        tollvane::UserTypeText(Control(UserPage(), kConfigField), "C:\\NOSUCH.SYS");
        // This file exists, so its name would pass by itself; it goes unstored because CONFIG.SYS
        // is refused first.
        tollvane::UserTypeText(Control(UserPage(), kAutoexecField), "C:\\ARG\\AUTOEXEC.BAT");
        tollvane::UserClick(Control(mainWindow, CMD_EXIT));
    });

    // The refusal does not keep the program open: it still ends with 0.
    EXPECT_EQ(Run({"C:\\ARG\\CONFIG.SYS"}), 0);

    // An ASSERT, since the next line indexes the first box.
    ASSERT_EQ(display_.MessageBoxes().size(), 1u);
    EXPECT_EQ(display_.MessageBoxes()[0].text, "Unable to locate the specified CONFIG.SYS file.");
    EXPECT_EQ(Entry("CONFIG.SYS"), "C:\\PROFILE\\CONFIG.SYS");
    EXPECT_EQ(Entry("AUTOEXEC.BAT"), "(none)") << "nothing after the refused name is stored";
}

}  // namespace
}  // namespace frame_test
