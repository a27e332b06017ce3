/*
 * Keeps a notebook's pages in display order, together with the page on top, the tab texts and
 * sizes, and the colours. NotebookProcedure unpacks the BKM_ messages for the helpers, which find
 * pages by id, since positions shift as pages come and go. A helper changes the record first and
 * then calls NotifyChanged. A page only refers to its window by handle, so ForgetPageWindow has to
 * clear such references when a window is no longer to be used.
 */
#include <algorithm>

#include "platform/pm.h"
#include "platform/windows/controls.h"

namespace tollvane {

namespace {

using PageIterator = std::vector<NotebookPage>::iterator;

PageIterator FindPage(Window& notebook, ULONG pageId) {
    return std::find_if(notebook.pages.begin(), notebook.pages.end(),
                        [pageId](const NotebookPage& page) { return page.pageId == pageId; });
}

// The pointer leads into the `pages` vector and holds only until a page is inserted or deleted.
NotebookPage* PageById(Window& notebook, ULONG pageId) {
    const auto page = FindPage(notebook, pageId);
    return page == notebook.pages.end() ? nullptr : &*page;
}

// Returns the new page's id, or 0 when the order is unknown or BKA_NEXT or BKA_PREV names a
// reference page that does not exist. For the other orders the reference is ignored.
MRESULT InsertPage(Window& notebook, ULONG reference, USHORT style, USHORT order) {
    auto at = notebook.pages.end();
    if (order == BKA_FIRST) {
        at = notebook.pages.begin();
    } else if (order == BKA_NEXT || order == BKA_PREV) {
        at = FindPage(notebook, reference);
        if (at == notebook.pages.end()) {
            return 0;
        }
        // vector::insert puts the page before the iterator. With pages 1, 2, 3 and reference 2,
        // BKA_PREV inserts in front of 2 as it stands, while BKA_NEXT must step on to 3 first.
        if (order == BKA_NEXT) {
            ++at;
        }
    } else if (order != BKA_LAST) {
        return 0;
    }
    NotebookPage page;
    // Ids come from a counter that only goes up, so a deleted page's id does not pass to a later
    // page.
    page.pageId = notebook.nextPageId++;
    page.style = style;
    notebook.pages.insert(at, page);
    NotifyChanged(notebook.handle, WindowChange::Pages);
    // The first page of a notebook lies on top until the notebook is turned.
    if (notebook.topPage == 0) {
        notebook.topPage = page.pageId;
        NotifyChanged(notebook.handle, WindowChange::TopPage);
    }
    return page.pageId;
}

MRESULT DeletePage(Window& notebook, ULONG pageId) {
    const auto page = FindPage(notebook, pageId);
    if (page == notebook.pages.end()) {
        return FALSE;
    }
    // The page's window is left alone: it belongs to whoever loaded it.
    const auto next = notebook.pages.erase(page);
    NotifyChanged(notebook.handle, WindowChange::Pages);
    if (notebook.topPage == pageId) {
        // The page behind the deleted one comes to the top, or the new last page if there was none
        // behind. With pages 1, 2, 3, deleting top page 2 brings up 3, and deleting top page 3
        // brings up 2. An empty notebook goes back to 0, which lets InsertPage put its next page
        // on top.
        if (next != notebook.pages.end()) {
            notebook.topPage = next->pageId;
        } else {
            notebook.topPage = notebook.pages.empty() ? 0 : notebook.pages.back().pageId;
        }
        NotifyChanged(notebook.handle, WindowChange::TopPage);
    }
    return TRUE;
}

// Answers 0 wherever there is no such page: an empty notebook, an unknown reference, or a step
// past the first or last page. The reference counts only for BKA_NEXT and BKA_PREV, so a caller
// can walk all pages from BKA_FIRST with BKA_NEXT until it gets 0.
MRESULT QueryPageId(Window& notebook, ULONG reference, USHORT order) {
    if (notebook.pages.empty()) {
        return 0;
    }
    switch (order) {
        case BKA_TOP:
            return notebook.topPage;
        case BKA_FIRST:
            return notebook.pages.front().pageId;
        case BKA_LAST:
            return notebook.pages.back().pageId;
        case BKA_NEXT:
        case BKA_PREV: {
            const auto page = FindPage(notebook, reference);
            if (page == notebook.pages.end()) {
                return 0;
            }
            if (order == BKA_NEXT) {
                return page + 1 == notebook.pages.end() ? 0 : (page + 1)->pageId;
            }
            return page == notebook.pages.begin() ? 0 : (page - 1)->pageId;
        }
        default:
            return 0;
    }
}

MRESULT SetPageWindow(Window& notebook, ULONG pageId, HWND window) {
    NotebookPage* page = PageById(notebook, pageId);
    // NULLHANDLE is allowed and takes the window off the page; any other handle must name an
    // existing window.
    if (page == nullptr || (window != NULLHANDLE && FindWindow(window) == nullptr)) {
        return FALSE;
    }
    if (page->window != window) {
        page->window = window;
        NotifyChanged(notebook.handle, WindowChange::Pages);
    }
    return TRUE;
}

MRESULT SetTabText(Window& notebook, ULONG pageId, const std::string* text) {
    NotebookPage* page = PageById(notebook, pageId);
    if (page == nullptr) {
        return FALSE;
    }
    // A null pointer stands for an empty tab text.
    const std::string tab = text != nullptr ? *text : std::string();
    if (page->tabText != tab) {
        page->tabText = tab;
        NotifyChanged(notebook.handle, WindowChange::Pages);
    }
    return TRUE;
}

// For an unknown page the caller's string is emptied, so it never keeps an older text. The result
// 0 does not tell that case from an empty tab.
MRESULT QueryTabText(Window& notebook, ULONG pageId, std::string* text) {
    NotebookPage* page = PageById(notebook, pageId);
    if (text == nullptr) {
        return 0;
    }
    *text = page != nullptr ? page->tabText : std::string();
    return static_cast<MRESULT>(text->size());
}

MRESULT SetDimensions(Window& notebook, USHORT width, USHORT height, USHORT which) {
    LONG* w = nullptr;
    LONG* h = nullptr;
    if (which == BKA_MAJORTAB) {
        w = &notebook.majorTabWidth;
        h = &notebook.majorTabHeight;
    } else if (which == BKA_MINORTAB) {
        w = &notebook.minorTabWidth;
        h = &notebook.minorTabHeight;
    } else if (which != BKA_PAGEBUTTON) {
        return FALSE;
    }
    if (w != nullptr && (*w != width || *h != height)) {
        *w = width;
        *h = height;
        NotifyChanged(notebook.handle, WindowChange::Pages);
    }
    return TRUE;
}

MRESULT SetColour(Window& notebook, LONG colour, ULONG region) {
    // Regions are small numbers; the colours are kept by region.
    if (region > 64) {
        return FALSE;
    }
    // The vector grows just far enough: region 5 in an empty one makes six entries, the new ones
    // 0. Setting colour 0 for a new region therefore counts as no change and sends no notice.
    if (notebook.colours.size() <= region) {
        notebook.colours.resize(region + 1u, 0);
    }
    if (notebook.colours[region] != colour) {
        notebook.colours[region] = colour;
        NotifyChanged(notebook.handle, WindowChange::Pages);
    }
    return TRUE;
}

}  // namespace

// Turning to the page that is already on top succeeds without a notice; an unknown id leaves the
// notebook as it is and returns false.
bool TurnNotebookToPage(Window& notebook, ULONG pageId) {
    if (PageById(notebook, pageId) == nullptr) {
        return false;
    }
    if (notebook.topPage != pageId) {
        notebook.topPage = pageId;
        NotifyChanged(notebook.handle, WindowChange::TopPage);
    }
    return true;
}

// Goes through all windows, because a window does not record which page shows it; the link is kept
// in the page alone.
void ForgetPageWindow(HWND window) {
    for (const auto& [handle, w] : AllWindows()) {
        if (w->kind != WindowKind::Control || w->control != ControlKind::Notebook) {
            continue;
        }
        bool changed = false;
        for (NotebookPage& page : w->pages) {
            if (page.window == window) {
                page.window = NULLHANDLE;
                changed = true;
            }
        }
        // One notice per notebook is enough, sent after its pages are all cleared, even if several
        // of them held the window.
        if (changed) {
            NotifyChanged(handle, WindowChange::Pages);
        }
    }
}

MRESULT NotebookProcedure(Window& notebook, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case BKM_INSERTPAGE:
            // The low half of mp2 is the page style and the high half the order; mp1 is the
            // reference page.
            return InsertPage(notebook, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        case BKM_DELETEPAGE:
            return DeletePage(notebook, LONGFROMMP(mp1));
        case BKM_QUERYPAGEID:
            return QueryPageId(notebook, LONGFROMMP(mp1), SHORT1FROMMP(mp2));
        case BKM_QUERYPAGECOUNT:
            return static_cast<MRESULT>(notebook.pages.size());
        case BKM_SETDIMENSIONS:
            return SetDimensions(notebook, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), SHORT1FROMMP(mp2));
        case BKM_SETNOTEBOOKCOLORS:
            // The colour is converted to a signed value, as it is stored and compared as LONG.
            return SetColour(notebook, static_cast<LONG>(LONGFROMMP(mp1)), LONGFROMMP(mp2));
        case BKM_SETPAGEWINDOWHWND:
            return SetPageWindow(notebook, LONGFROMMP(mp1), HWNDFROMMP(mp2));
        case BKM_QUERYPAGEWINDOWHWND: {
            const NotebookPage* page = PageById(notebook, LONGFROMMP(mp1));
            // The answer is 0 both for an unknown page and for a page that has no window yet.
            return page != nullptr ? static_cast<MRESULT>(page->window) : 0;
        }
        case BKM_SETTABTEXT:
            return SetTabText(notebook, LONGFROMMP(mp1),
                              static_cast<const std::string*>(PVOIDFROMMP(mp2)));
        case BKM_QUERYTABTEXT:
            return QueryTabText(notebook, LONGFROMMP(mp1),
                                static_cast<std::string*>(PVOIDFROMMP(mp2)));
        case BKM_TURNTOPAGE:
            return TurnNotebookToPage(notebook, LONGFROMMP(mp1)) ? TRUE : FALSE;
        default:
            return 0;
    }
}

}  // namespace tollvane
