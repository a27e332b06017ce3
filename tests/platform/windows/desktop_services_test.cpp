/*
 * Calls the windowing functions for message boxes, file dialogs, help, the switch list and window
 * positions, then reads back what the headless display recorded of them. A ScriptedDriver set on
 * the display supplies the user's answers, and without one a message box gets a fixed answer that
 * depends on its style. The records pile up over a test, so the expected counts depend on the
 * calls made earlier in the same test. HelpTest adds a help library file on disk, because creating
 * a help instance depends on that file being there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/windows/window_fixture.h"

namespace tollvane::testing {
namespace {

class DesktopServicesTest : public WindowSystemTest {};

TEST_F(DesktopServicesTest, MessageBoxesAreAnsweredByTheDriverOrByDefault) {
    // No driver is set yet, so these answers come from the style alone: OK for a plain box, No for
    // a question, Cancel where changes could be saved or discarded.
    const struct {
        ULONG style;
        ULONG answer;
    } undriven[] = {{MB_OK | MB_ERROR | MB_MOVEABLE, MBID_OK},
                    {MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, MBID_NO},
                    // As its Escape: leaving nothing saved and nothing lost.
                    {MB_SAVEDISCARDCANCEL | MB_ICONQUESTION | MB_MOVEABLE, MBID_CANCEL}};
    for (const auto& c : undriven) {
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "title", 0, c.style), c.answer);
        EXPECT_EQ(
            TvMessageBoxDetail(HWND_DESKTOP, HWND_DESKTOP, "text", "title", "detail", 0, c.style),
            c.answer);
    }

    ScriptedDriver driver;
    // The answers are used up in order: MBID_YES goes to the plain box below, MBID_DISCARD to the
    // one with a detail.
    driver.boxAnswers = {MBID_YES, MBID_DISCARD};
    display.SetDriver(&driver);
    const HWND owner = Load(MakeDialog(90, {}));
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Write the backups?", "Set backups", 0,
                            MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE),
              MBID_YES);
    // Three undriven styles through two functions make six records, and the driven box is the
    // seventh. The ASSERT stops the test before back() is read from a list of the wrong length.
    ASSERT_EQ(display.MessageBoxes().size(), 7u);
    const ShownMessageBox& shown = display.MessageBoxes().back();
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(shown.text, "Write the backups?");
    EXPECT_EQ(shown.title, "Set backups");
    EXPECT_EQ(shown.answer, MBID_YES);

    // A box with a detail is recorded with its style, its detail and the answer given.
    EXPECT_EQ(TvMessageBoxDetail(HWND_DESKTOP, owner, "Save the changes?", "Exit", "2 files", 0,
                                 MB_SAVEDISCARDCANCEL | MB_ICONQUESTION),
              MBID_DISCARD);
    const ShownMessageBox& detailed = display.MessageBoxes().back();
    EXPECT_EQ(detailed.style, MB_SAVEDISCARDCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(detailed.detail, "2 files");
    EXPECT_EQ(detailed.answer, MBID_DISCARD);
}

TEST_F(DesktopServicesTest, NothingOutsideEndsTheProgramOnTheHeadlessDisplay) {
    EXPECT_FALSE(TvProgramEnding());

    // The answer follows the display in use.
    class EndingDisplay : public HeadlessDisplay {
      public:
        bool ProgramEnding() const override { return true; }
    } ending;
    SetDisplay(&ending);
    EXPECT_TRUE(TvProgramEnding());
    // The local display dies with this function, so the fixture's display has to be in use again
    // before it returns.
    SetDisplay(&display);
}

TEST_F(DesktopServicesTest, FileDialogFillsTheNameOnlyWhenAFileWasChosen) {
    ScriptedDriver driver;
    display.SetDriver(&driver);
    FILEDLG dialog;
    dialog.fl = FDS_CENTER | FDS_OPEN_DIALOG;
    dialog.pszTitle = "Select CONFIG.SYS";
    dialog.szFullFile = "CONFIG.*";
    // The handle is not null even for a cancelled dialog. Whether a file was chosen shows in
    // lReturn, and after a cancel szFullFile still holds the pattern it started with.
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_EQ(dialog.lReturn, static_cast<LONG>(DID_CANCEL));
    EXPECT_EQ(dialog.szFullFile, "CONFIG.*");

    driver.fileAnswer = "D:\\OS2\\CONFIG.SYS";
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_EQ(dialog.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_EQ(dialog.szFullFile, "D:\\OS2\\CONFIG.SYS");
    ASSERT_EQ(display.FileDialogs().size(), 2u);
    // Record 0 is the cancelled call, which shows that a dialog is recorded with its initial name
    // and flags whatever its outcome.
    EXPECT_EQ(display.FileDialogs()[0].initial, "CONFIG.*");
    EXPECT_EQ(display.FileDialogs()[0].flags, FDS_CENTER | FDS_OPEN_DIALOG);
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr), NULLHANDLE);
}

class HelpTest : public DesktopServicesTest {
  protected:
    void SetUp() override {
        DesktopServicesTest::SetUp();
        // The process id in the name keeps test processes that run at the same time from removing
        // each other's library.
        library = std::filesystem::path(::testing::TempDir()) /
                  ("tollvane-help-" + std::to_string(getpid()) + ".hlp");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before a test opens it.
        std::ofstream(library) << "panels\n";
    }
    void TearDown() override {
        std::filesystem::remove(library);
        DesktopServicesTest::TearDown();
    }
    HELPINIT Init(const std::string& path) {
        HELPINIT init;
        init.pszHelpWindowTitle = "Tollvane";
        init.pszHelpLibraryName = path;
        return init;
    }
    std::filesystem::path library;
};

TEST_F(HelpTest, HelpInstanceShowsPanelsWhileTheLibraryIsOpen) {
    HELPINIT init = Init(library.string());
    const HWND help = WinCreateHelpInstance(NULLHANDLE, &init);
    ASSERT_NE(help, NULLHANDLE);
    EXPECT_TRUE(display.HelpOpen());
    EXPECT_EQ(display.HelpWindowTitle(), "Tollvane");

    // The same number 6 is accepted as a resource id (result 0) and refused as a panel name
    // (result not 0), so the list of shown panels holds one 6, not two.
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(6), MPFROMSHORT(HM_RESOURCEID)), 0);
    EXPECT_NE(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(6), MPFROMSHORT(HM_PANELNAME)), 0);
    EXPECT_EQ(display.HelpPanelsShown(), (std::vector<ULONG>{6}));

    EXPECT_EQ(WinDestroyHelpInstance(help), TRUE);
    EXPECT_FALSE(display.HelpOpen());
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, help));
    // The handle went dead with the first call, so destroying it again reports FALSE.
    EXPECT_EQ(WinDestroyHelpInstance(help), FALSE);
}

TEST_F(HelpTest, NoLibraryNoHelpInstance) {
    // The directory exists and the file does not, so the failure comes from the missing library
    // itself. It is reported twice: by the null handle and by ulReturnCode.
    HELPINIT init = Init((library.parent_path() / "missing.hlp").string());
    EXPECT_EQ(WinCreateHelpInstance(NULLHANDLE, &init), NULLHANDLE);
    EXPECT_NE(init.ulReturnCode, 0u);
    EXPECT_FALSE(display.HelpOpen());
    EXPECT_EQ(WinCreateHelpInstance(NULLHANDLE, nullptr), NULLHANDLE);
}

TEST_F(DesktopServicesTest, SwitchEntryTakesTheIconAndAtMost63CharactersOfTitle) {
    const HWND main = Load(MakeDialog(91, {}));
    const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 1);
    EXPECT_NE(icon, NULLHANDLE);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 2), NULLHANDLE);

    SWCNTRL entry;
    entry.hwnd = main;
    entry.hwndIcon = icon;
    // 70 characters go in and the display must hold the first 63.
    entry.szSwtitle = std::string(70, 'T');
    EXPECT_NE(WinAddSwitchEntry(&entry), NULLHANDLE);
    EXPECT_EQ(display.SwitchEntryTitle(), std::string(63, 'T'));
    EXPECT_EQ(display.SwitchEntryWindow(), main);
    EXPECT_EQ(display.SwitchEntryIcon(), 1u);

    PID process = 0;
    EXPECT_EQ(WinQueryWindowProcess(main, &process, nullptr), TRUE);
    EXPECT_EQ(process, static_cast<PID>(getpid()));
}

TEST_F(DesktopServicesTest, ScreenRectangleAndMovingKeepsTheSize) {
    display.SetScreenSize(ScreenSize{800, 600});
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 800);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 600);

    const HWND main = Load(MakeDialog(92, {}));  // 200 by 100 dialog units: 400 by 200 pixels
    RECTL rect;
    ASSERT_EQ(WinQueryWindowRect(main, &rect), TRUE);
    EXPECT_EQ(rect.xRight - rect.xLeft, 400);
    EXPECT_EQ(rect.yTop - rect.yBottom, 200);

    // Loading the window may have left records. Clearing them lets the count of one below stand
    // for the move alone.
    display.ClearRecords();
    // With SWP_MOVE and no size flag the 1 by 1 given here is ignored and the window stays 400 by
    // 200. A negative x is kept as it is, not moved back onto the screen.
    EXPECT_EQ(WinSetWindowPos(main, HWND_TOP, -50, 200, 1, 1, SWP_MOVE), TRUE);
    const WindowSnapshot s = SnapshotWindow(main);
    EXPECT_EQ(s.x, -50);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.cx, 400);
    EXPECT_EQ(s.cy, 200);
    ASSERT_EQ(display.WindowEvents().size(), 1u);
    EXPECT_EQ(display.WindowEvents()[0].change, WindowChange::Position);
    EXPECT_EQ(WinQueryWindowRect(0x7FFFFFF, &rect), FALSE);
}

}  // namespace
}  // namespace tollvane::testing
