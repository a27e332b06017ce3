/*
 * Ties each notebook tab to its dialog, and creates a page by loading its window, attaching it and
 * then labelling the tab.
 */
#include "app/page_table.h"

#include "pages/pages.h"

// The row's position is also the page's index in PageWindows, which Save reads by PageIndex, so
// rows must keep the order of that enumeration.
const std::array<PageTableRow, PageCount> PageTable = {{
    {"Shell", 5, wpShellPage},
    {"Startup", 3, wpStartupPage},
    {"Task Settings", 8, wpTaskingPage},
    {"Paths", 6, wpPathSettingsPage},
    {"System", 7, wpSystemPage},
    {"SwapFile", 4, wpSwapFilePage},
    {"FAT Cache", 2, wpFATSettingsPage},
    {"HPFS Cache", 10, wpHPFSSettingsPage},
    {"DOS Settings", 9, wpDOSSettingsPage},
    {"User Settings", 11, wpUserPage},
    {"About", 12, wpAboutPage},
}};

const std::array<PageIndex, 10> SaveOrder = {
    PageShell,    PageStartup,  PagePaths,     PageSystem,      PageTasking,
    PageSwapFile, PageFatCache, PageHpfsCache, PageDosSettings, PageUserSettings,
};

HWND CreatePage(HWND notebook, const std::string& tabText, ULONG pageId, const PageTableRow& page) {
    const HWND window =
        WinLoadDlg(notebook, notebook, page.procedure, NULLHANDLE, page.dialogTemplate, nullptr);
    if (window == NULLHANDLE) {
        return NULLHANDLE;
    }
    if (WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(window)) == 0) {
        return NULLHANDLE;
    }
    // The message carries the address of the std::string itself, not of its characters; WinSendMsg
    // returns only after handling, so a caller's temporary lives long enough.
    WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(&tabText));
    return window;
}
