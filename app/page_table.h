#pragma once
// The eleven notebook pages: their tab texts, dialog templates and dialog procedures in creation
// order; the Save order; and CreatePage, which loads one page into the notebook. A page's help
// panel has the number of its dialog template; the page itself names it.

#include <array>
#include <cstddef>
#include <string>

#include "kit/page_windows.h"
#include "platform/pm.h"

struct PageTableRow {
    const char* tabText;
    ULONG dialogTemplate;
    PFNWP procedure;
};

// In creation order.
extern const std::array<PageTableRow, PageCount> PageTable;

// The ten settings pages in the order in which Save reaches them. Paths and System come before
// Tasking: this is not the order of the tabs. The About page has nothing to save.
extern const std::array<PageIndex, 10> SaveOrder;

// Loads the page from its dialog template with its dialog procedure (`page` names both), with
// the notebook as parent and owner, attaches it to the notebook page `pageId` and gives that
// page its tab text. The page reads its statements while it loads. Returns the page window, or
// NULLHANDLE when no window was created or the notebook refused it (the window is then left as
// it is, unattached).
HWND CreatePage(HWND notebook, const std::string& tabText, ULONG pageId, const PageTableRow& page);
