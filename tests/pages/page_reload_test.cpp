// A Refresh sends WM_INITDLG again to pages that already show values: each Load must replace
// what the previous one showed, and leave the page's Undo state alone.

#include <string>
#include <vector>

#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "pages/pages.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// Checks three settings pages by loading each dialog from one CONFIG.SYS, rewriting that file and
// initialising the same window a second time, then reading the controls back. SetUp points the
// globals ConfigFile and ConfigTemp at the fixture's own paths, so it must run before a page is
// loaded. The second configuration leaves out statements the first one had, which shows whether a
// value comes from the new file or is left over from the old one.
class PageReloadTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
    }

    // The file is written first because WinLoadDlg sends WM_INITDLG before it returns, so the page
    // reads its settings during this call.
    HWND LoadPage(PFNWP procedure, ULONG dialogTemplate, const std::string& config) {
        WriteFile(ConfigFile, config);
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, dialogTemplate,
                          nullptr);
    }

    // WinSendMsg returns only after the page has handled the message, so a test can check the
    // controls straight away.
    void Reload(HWND page, const std::string& config) {
        WriteFile(ConfigFile, config);
        WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    }

    static std::vector<std::string> Items(HWND page, ULONG list) {
        return tollvane::SnapshotWindow(Control(page, list)).items;
    }
    static LONG Selected(HWND page, ULONG list) {
        return tollvane::SnapshotWindow(Control(page, list)).selected;
    }
};

TEST_F(PageReloadTest, PathsReplacesEveryListAndSelectsTheFirstElement) {
    const HWND page = LoadPage(wpPathSettingsPage, 6,
                               "SET PATH=C:\\OS2;C:\\BIN;\r\nLIBPATH=.;C:\\OS2\\DLL;\r\n"
                               "SET DPATH=C:\\OS2;\r\n");
    ASSERT_NE(page, NULLHANDLE);
    // Moves the selection off the first element, so the later check for index 0 can't pass on a
    // selection that merely stayed put.
    WinSendDlgItemMsg(page, 3, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));

    Reload(page, "SET PATH=D:\\TOOLS;C:\\OS2;\r\nLIBPATH=C:\\OS2\\DLL\r\n");

    EXPECT_EQ(Items(page, 3), (std::vector<std::string>{"D:\\TOOLS", "C:\\OS2"}));
    EXPECT_EQ(Selected(page, 3), 0);
    EXPECT_EQ(Items(page, 4), std::vector<std::string>{"C:\\OS2\\DLL"});
    EXPECT_EQ(Selected(page, 4), 0);
    // A statement that is gone empties its list.
    EXPECT_TRUE(Items(page, 5).empty());
    EXPECT_EQ(Selected(page, 5), LIT_NONE);
}

TEST_F(PageReloadTest, ShellReplacesBothFields) {
    const HWND page = LoadPage(wpShellPage, 5,
                               "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE\r\n"
                               "SET COMSPEC=C:\\OS2\\CMD.EXE\r\n");
    ASSERT_NE(page, NULLHANDLE);

    Reload(page, "SET RUNWORKPLACE=D:\\DESKTOP\\SHELL.EXE\r\n");

    EXPECT_EQ(WinQueryDlgItemText(page, 3, 200), "D:\\DESKTOP\\SHELL.EXE");
    EXPECT_EQ(WinQueryDlgItemText(page, 4, 200), "");
}

TEST_F(PageReloadTest, TaskingReplacesTheValuesAndKeepsWhatOptimizeRemembered) {
    const HWND page =
        LoadPage(wpTaskingPage, 8, "MAXWAIT=5\r\nTIMESLICE=32,248\r\nTHREADS=128\r\n");
    ASSERT_NE(page, NULLHANDLE);
    WinSendMsg(page, WM_COMMAND, MPFROMSHORT(CMD_OPTIMIZE_PAGE), MPVOID);

    // TIMESLICE= and THREADS= are missing here, so fields 7 and 5 must fall back to "default" and
    // 64 instead of keeping 32,248 and 128.
    Reload(page, "MAXWAIT=2\r\nPRIORITY=ABSOLUTE\r\n");

    EXPECT_EQ(WinQueryDlgItemText(page, 3, 200), "2");
    EXPECT_EQ(WinQueryDlgItemText(page, 7, 200), "default");
    EXPECT_EQ(WinQueryDlgItemText(page, 5, 200), "64");
    EXPECT_EQ(WinSendDlgItemMsg(page, 6, BM_QUERYCHECK, MPVOID, MPVOID), 1);
    EXPECT_EQ(WinSendDlgItemMsg(page, 4, BM_QUERYCHECK, MPVOID, MPVOID), 0);
    EXPECT_TRUE(WinIsWindowEnabled(Control(page, CMD_PAGE_UNDO)));

    // Undo still gives back what the fields held when Optimize ran.
    WinSendMsg(page, WM_COMMAND, MPFROMSHORT(CMD_PAGE_UNDO), MPVOID);
    EXPECT_EQ(WinQueryDlgItemText(page, 3, 200), "5");
    EXPECT_EQ(WinQueryDlgItemText(page, 7, 200), "32,248");
    EXPECT_EQ(WinQueryDlgItemText(page, 5, 200), "128");
    // The first file had no PRIORITY= line, which left button 4 checked; Undo brings that back
    // although the reload had moved the check to button 6.
    EXPECT_EQ(WinSendDlgItemMsg(page, 4, BM_QUERYCHECK, MPVOID, MPVOID), 1);
    EXPECT_FALSE(WinIsWindowEnabled(Control(page, CMD_PAGE_UNDO)));
}

}  // namespace
}  // namespace frame_test
