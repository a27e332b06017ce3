#include "app/page_table.h"

#include "pages/pages.h"

const std::array<PageTableRow, PageCount> PageTable = {{
    {"Shell", 5, wpShellPage, 5},
    {"Startup", 3, wpStartupPage, 3},
    {"Task Settings", 8, wpTaskingPage, 8},
    {"Paths", 6, wpPathSettingsPage, 6},
    {"System", 7, wpSystemPage, 7},
    {"SwapFile", 4, wpSwapFilePage, 4},
    {"FAT Cache", 2, wpFATSettingsPage, 2},
    {"HPFS Cache", 10, wpHPFSSettingsPage, 10},
    {"DOS Settings", 9, wpDOSSettingsPage, 9},
    {"User Settings", 11, wpUserPage, 11},
    {"About", 12, wpAboutPage, 12},
}};

std::array<HWND, PageCount> PageWindows{};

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
    WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(&tabText));
    return window;
}
