// The System page: the buffer count that Optimize proposes for each combination of the FAT and
// HPFS caches' Enabled boxes, what Save reports when CONFIG.SYS cannot be rewritten, and a
// Refresh that replaces every control.

#include <string>
#include <vector>

#include "kit/page_windows.h"
#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

constexpr ULONG kBuffers = 3, kProtectOnly = 5, kPriorityDisk = 7, kKeys = 8, kUndelete = 9,
                kPrompt = 10, kUndo = 980, kCacheEnabled = 4;

using SystemPageTest = ConfigPageTest;

// Stands in for a cache page: only its Enabled box counts here.
MRESULT PlainPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(window, message, mp1, mp2);
}

TEST_F(SystemPageTest, OptimizeProposesBuffersForTheCachesThatAreEnabled) {
    const HWND page = LoadPage(wpSystemPage, 7, "BUFFERS=77\r\nPRIORITY_DISK_IO=NO\r\n");
    ASSERT_NE(page, NULLHANDLE);
    PageWindows[PageFatCache] =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, PlainPage, NULLHANDLE, 2, nullptr);
    PageWindows[PageHpfsCache] =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, PlainPage, NULLHANDLE, 10, nullptr);
    ASSERT_NE(PageWindows[PageFatCache], NULLHANDLE);
    ASSERT_NE(PageWindows[PageHpfsCache], NULLHANDLE);

    struct Case {
        const char* name;
        bool hpfs, fat;
        std::string buffers;
    };
    const std::vector<Case> cases = {
        {"HPFS only", true, false, "3"},
        {"FAT only", false, true, "50"},
        {"both", true, true, "30"},
        {"neither", false, false, "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinSetDlgItemText(page, kBuffers, "77");
        SetChecked(page, kPriorityDisk, false);
        SetChecked(PageWindows[PageHpfsCache], kCacheEnabled, c.hpfs);
        SetChecked(PageWindows[PageFatCache], kCacheEnabled, c.fat);

        Command(page, CMD_OPTIMIZE_PAGE);

        EXPECT_EQ(Text(page, kBuffers), c.buffers);
        EXPECT_TRUE(Checked(page, kPriorityDisk));
        EXPECT_TRUE(Enabled(page, kUndo));
    }

    // A cache page that could not be created counts as not enabled.
    PageWindows[PageFatCache] = NULLHANDLE;
    SetChecked(PageWindows[PageHpfsCache], kCacheEnabled, false);
    WinSetDlgItemText(page, kBuffers, "77");
    Command(page, CMD_OPTIMIZE_PAGE);
    EXPECT_EQ(Text(page, kBuffers), "77");
}

TEST_F(SystemPageTest, AFailedStatementShowsItsMessageAndEndsThePageSave) {
    const std::string config =
        "BUFFERS=30\r\nSET PROMPT=$p$g\r\nPROTECTONLY=NO\r\nPRIORITY_DISK_IO=NO\r\n"
        "SET KEYS=OFF\r\nREM SET DELDIR=C:\\DELETE,512;\r\n";
    const HWND page = LoadPage(wpSystemPage, 7, config);
    ASSERT_NE(page, NULLHANDLE);
    const std::vector<std::string> written = {
        "BUFFERS=40\r\n",           "SET PROMPT=[$p]\r\n", "PROTECTONLY=YES\r\n",
        "PRIORITY_DISK_IO=YES\r\n", "SET KEYS=ON\r\n",
    };
    const std::vector<std::string> before = {
        "BUFFERS=30\r\n",          "SET PROMPT=$p$g\r\n", "PROTECTONLY=NO\r\n",
        "PRIORITY_DISK_IO=NO\r\n", "SET KEYS=OFF\r\n",
    };
    const std::vector<std::string> names = {"BUFFERS",          "PROMPT",   "PROTECTONLY",
                                            "PRIORITY_DISK_IO", "SET KEYS", "SET DELDIR"};
    // Statement k fails: the k statements before it stay written, none after it is touched.
    for (std::size_t failed = 0; failed < names.size(); ++failed) {
        SCOPED_TRACE(names[failed]);
        Reload(page, config);
        display_.ClearRecords();
        // A change in every control, so that a statement which was written shows in the file.
        WinSetDlgItemText(page, kBuffers, "40");
        WinSetDlgItemText(page, kPrompt, "[$p]");
        for (ULONG box : {kProtectOnly, kPriorityDisk, kKeys, kUndelete}) {
            SetChecked(page, box, true);
        }
        SaveFailingAtWrite(page, static_cast<int>(failed) + 1);
        EXPECT_EQ(Boxes(page), std::vector<std::string>{"Error: Error writing " + names[failed] +
                                                        " setting to CONFIG.SYS file."});
        std::string expected;
        for (std::size_t k = 0; k < before.size(); ++k) {
            expected += k < failed ? written[k] : before[k];
        }
        EXPECT_EQ(ReadFile(ConfigFile), expected + "REM SET DELDIR=C:\\DELETE,512;\r\n");
    }

    // Undelete off: removing SET DELDIR= fails with its own message.
    Reload(page, config + "SET DELDIR=C:\\DELETE,512;\r\n");
    display_.ClearRecords();
    SetChecked(page, kUndelete, false);
    SaveFailingAtWrite(page, 1);
    EXPECT_EQ(Boxes(page), std::vector<std::string>{
                               "Error: Error deleting SET DELDIR setting from CONFIG.SYS file."});
    EXPECT_EQ(QuerySetting(ConfigFile, "SET DELDIR="), "C:\\DELETE,512;");
}

TEST_F(SystemPageTest, RefreshSetsEveryControlBothWays) {
    const HWND page = LoadPage(wpSystemPage, 7,
                               "BUFFERS=90\r\nSET PROMPT=$p$g\r\nSET KEYS=on\r\nPROTECTONLY=Yes\r\n"
                               "PRIORITY_DISK_IO=yes\r\nSET DELDIR=C:\\DELETE,512;\r\n");
    ASSERT_NE(page, NULLHANDLE);
    for (ULONG box : {kKeys, kProtectOnly, kPriorityDisk, kUndelete}) {
        EXPECT_TRUE(Checked(page, box)) << box;
    }
    Command(page, CMD_OPTIMIZE_PAGE);

    Reload(page, "SET KEYS=OFF\r\nPROTECTONLY=YES \r\nSET DELDIR=\r\nPRIORITY_DISK_IO=no\r\n");

    EXPECT_EQ(Text(page, kBuffers), "30");
    EXPECT_EQ(Text(page, kPrompt), "$i[$p]");
    for (ULONG box : {kKeys, kProtectOnly, kPriorityDisk, kUndelete}) {
        EXPECT_FALSE(Checked(page, box)) << box;
    }
    // A Refresh leaves the Undo button as Optimize left it.
    EXPECT_TRUE(Enabled(page, kUndo));

    // Without PRIORITY_DISK_IO= the system gives the program in the foreground priority: the
    // box shows YES, while the other boxes show their statements' absence as off.
    Reload(page, "REM PRIORITY_DISK_IO=NO\r\n");
    EXPECT_TRUE(Checked(page, kPriorityDisk));
    for (ULONG box : {kKeys, kProtectOnly, kUndelete}) {
        EXPECT_FALSE(Checked(page, box)) << box;
    }
}

}  // namespace
}  // namespace frame_test
