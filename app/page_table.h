#pragma once
// The eleven notebook pages: their creation order (which is also the order of their tabs), tab
// texts, dialog templates, dialog procedures and help panels; the windows that the main window
// created for them; and CreatePage, which loads one page into the notebook.

#include <array>
#include <cstddef>
#include <string>

#include "platform/pm.h"

// A page's place in the creation order, and its index in PageTable and PageWindows.
enum PageIndex : std::size_t {
    PageShell,
    PageStartup,
    PageTasking,
    PagePaths,
    PageSystem,
    PageSwapFile,
    PageFatCache,
    PageHpfsCache,
    PageDosSettings,
    PageUserSettings,
    PageAbout,
    PageCount
};

struct PageTableRow {
    const char* tabText;
    ULONG dialogTemplate;
    PFNWP procedure;
    USHORT helpPanel;  // the same number as the dialog template
};

// In creation order.
extern const std::array<PageTableRow, PageCount> PageTable;

// The window of every page, in creation order; NULLHANDLE for a page that could not be created.
// An entry is not cleared when its page destroys itself: messages sent to it then do nothing.
extern std::array<HWND, PageCount> PageWindows;

// The ten settings pages in the order in which Save reaches them. Paths and System come before
// Tasking: this is not the order of the tabs. The About page has nothing to save.
extern const std::array<PageIndex, 10> SaveOrder;

// Loads the page from its dialog template with its dialog procedure (`page` names both), with
// the notebook as parent and owner, attaches it to the notebook page `pageId` and gives that
// page its tab text. The page reads its statements while it loads. Returns the page window, or
// NULLHANDLE when no window was created or the notebook refused it (the window is then left as
// it is, unattached).
HWND CreatePage(HWND notebook, const std::string& tabText, ULONG pageId, const PageTableRow& page);
