// The program's run from its entry point to the end of its shutdown.

#include <string>
#include <vector>

#include "app/page_table.h"
#include "app/program_run.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// Runs the whole program inside the test process. Run blocks in the main window's modal loop, so a
// test must queue its steps with Then beforehand, and the last step has to close the window.
class ProgramRunTest : public FrameTest {
  protected:
    void SetUp() override {
        // The base class must go first, because it points TOLLVANE_PREFIX into the test's
        // directory and the C: paths below are resolved under that prefix.
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
        // A path that cannot be resolved becomes empty, which the assertions below turn into a
        // failed set-up.
        configTemp_ = tollvane::ResolveHostPath("C:\\~CONFIG.TMP").value_or("");
        autoexecTemp_ = tollvane::ResolveHostPath("C:\\~AUTOEXE.TMP").value_or("");
        ASSERT_FALSE(configTemp_.empty());
        ASSERT_FALSE(autoexecTemp_.empty());
    }

    // The program lies in bin/ of the test's directory; the edited files lie beside it.
    int Run() {
        // Both files are written afresh for each run, so ExpectFilesUntouched compares against
        // exactly what the program was given.
        WriteFile(Path("CONFIG.SYS"), config_);
        WriteFile(Path("AUTOEXEC.BAT"), autoexec_);
        // No program file has to exist at the first path; its directory is where the help library
        // is looked for.
        return TollvaneMain({Path("bin/tollvane"), Path("CONFIG.SYS"), Path("AUTOEXEC.BAT")});
    }

    void ExpectFilesUntouched() {
        EXPECT_EQ(ReadFile(Path("CONFIG.SYS")), config_);
        EXPECT_EQ(ReadFile(Path("AUTOEXEC.BAT")), autoexec_);
    }

    const std::string config_ = "BUFFERS=30\r\nSET PATH=C:\\OS2;\r\n";
    const std::string autoexec_ = "@ECHO OFF\r\nPROMPT $P$G\r\n";
    std::string configTemp_;
    std::string autoexecTemp_;
};

TEST_F(ProgramRunTest, WithoutHelpLibrarySaysSoAndRunsOn) {
    HWND mainWindow = NULLHANDLE;
    driver_.Then([&](HWND dialog) {
        mainWindow = dialog;
        tollvane::UserClick(Control(dialog, ID_HELP_BUTTON));
        tollvane::UserClose(dialog);
    });

    EXPECT_EQ(Run(), 0);

    // Template 1 is the main window, and a single entry means that no other modal dialog opened
    // during the run.
    EXPECT_EQ(driver_.ModalTemplates(), std::vector<ULONG>{1});
    EXPECT_EQ(display_.HelpLibrary(), Path("bin/TOLV.HLP"));
    // The first box comes from start-up, before the main window exists as an owner, and the second
    // from the click on Help.
    ASSERT_EQ(display_.MessageBoxes().size(), 2u);
    EXPECT_EQ(display_.MessageBoxes()[0].text, "Unable to initialize Help!");
    EXPECT_EQ(display_.MessageBoxes()[0].title, "Error");
    EXPECT_EQ(display_.MessageBoxes()[0].owner, HWND_DESKTOP);
    EXPECT_EQ(display_.MessageBoxes()[1].text, "Help not available.");
    EXPECT_NE(mainWindow, NULLHANDLE);
    ExpectFilesUntouched();
}

TEST_F(ProgramRunTest, HelpLibraryBesideTheProgramServesTheMainWindow) {
    WriteFile(Path("bin/TOLV.HLP"), "help\n");
    driver_.Then([&](HWND dialog) {
        // Checked within the step, because the help instance is gone by the time Run returns.
        EXPECT_TRUE(display_.HelpOpen());
        tollvane::UserClick(Control(dialog, ID_HELP_BUTTON));
        tollvane::UserClose(dialog);
    });

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(display_.HelpLibrary(), Path("bin/TOLV.HLP"));
    EXPECT_EQ(display_.HelpPanelsShown(), std::vector<ULONG>{5}) << "the Shell page is on top";
    EXPECT_TRUE(display_.MessageBoxes().empty());
    EXPECT_FALSE(display_.HelpOpen()) << "the help instance ends with the run";
    EXPECT_EQ(HelpInstance, NULLHANDLE);
}

TEST_F(ProgramRunTest, ExitRemovesLeftOverTemporaryFilesAndEveryWindow) {
    // These play the leftovers of an earlier run; this run itself saves nothing.
    WriteFile(configTemp_, "BUFFERS=99\r\n");
    WriteFile(autoexecTemp_, "PROMPT x\r\n");
    std::vector<HWND> pages;
    driver_.Then([&](HWND dialog) {
        // The handles are copied while the window is open, so that they can be tested after
        // shutdown whatever PageWindows holds by then.
        pages.assign(PageWindows.begin(), PageWindows.end());
        tollvane::UserClick(Control(dialog, CMD_EXIT));
    });

    EXPECT_EQ(Run(), 0);

    // Proves that the step ran, without which `pages` would be empty.
    EXPECT_TRUE(driver_.ScriptDone());
    EXPECT_FALSE(Exists(configTemp_));
    EXPECT_FALSE(Exists(autoexecTemp_));
    ExpectFilesUntouched();
    ASSERT_EQ(pages.size(), PageCount);
    for (const HWND page : pages) {
        EXPECT_NE(page, NULLHANDLE);
        EXPECT_FALSE(tollvane::WindowExists(page));
    }
    EXPECT_TRUE(tollvane::TopLevelDialogs().empty());
}

}  // namespace
}  // namespace frame_test
