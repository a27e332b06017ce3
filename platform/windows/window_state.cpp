// The window operations that read or change a window's own state: ids, relations, the program's
// pointer, texts, the enabled state, the focus, the rectangle and the position.

#include <unistd.h>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/controls.h"
#include "platform/windows/window_table.h"

namespace {

// At most size - 1 characters, as a query into a buffer of `size` characters holds.
std::string CutForQuery(const std::string& text, LONG size) {
    // Without this test a size of 0 or less would turn into a huge count below and return the
    // whole text.
    if (size <= 0) {
        return std::string();
    }
    // One character is kept back for the terminating null of a C buffer: size 5 cuts "Tollvane" to
    // "Toll", and size 1 gives an empty string. A text shorter than the limit comes back whole.
    return text.substr(0, static_cast<size_t>(size) - 1u);
}

}  // namespace

// Searches the direct children only, in their stored order, so of two children with the same id
// the first is found. A control inside a notebook page has to be looked up through the page, not
// through the dialog around it.
HWND WinWindowFromID(HWND parent, ULONG id) {
    using namespace tollvane;
    const Window* w = FindWindow(parent);
    if (w == nullptr) {
        return NULLHANDLE;
    }
    for (HWND child : w->children) {
        const Window* c = FindWindow(child);
        // The sign is tested before the cast because a window without an id holds -1, which as a
        // ULONG would equal a very large id.
        if (c != nullptr && c->id >= 0 && static_cast<ULONG>(c->id) == id) {
            return child;
        }
    }
    return NULLHANDLE;
}

// Answers EDI_FIRSTTABITEM alone; other codes give NULLHANDLE. The first direct child that is a
// tab stop, enabled and visible wins. Only the child's own flags count, so a disabled or hidden
// parent does not change the answer.
HWND WinEnumDlgItem(HWND dialog, HWND, ULONG code) {
    using namespace tollvane;
    const Window* w = FindWindow(dialog);
    if (w == nullptr || code != EDI_FIRSTTABITEM) {
        return NULLHANDLE;
    }
    for (HWND child : w->children) {
        const Window* c = FindWindow(child);
        if (c != nullptr && (c->style & WS_TABSTOP) != 0 && c->enabled && c->visible) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND WinQueryWindow(HWND window, LONG relation) {
    using namespace tollvane;
    const Window* w = FindWindow(window);
    if (w == nullptr) {
        return NULLHANDLE;
    }
    if (relation == QW_PARENT) {
        return w->parent;
    }
    if (relation == QW_OWNER) {
        return w->owner;
    }
    // Relations other than parent and owner get the same answer as an unknown window.
    return NULLHANDLE;
}

// Only the QWL_USER slot exists. The pointer is stored as it is, and the object behind it stays
// the caller's.
BOOL WinSetWindowPtr(HWND window, LONG index, void* pointer) {
    using namespace tollvane;
    Window* w = FindWindow(window);
    if (w == nullptr || index != QWL_USER) {
        return FALSE;
    }
    w->userPointer = pointer;
    return TRUE;
}

void* WinQueryWindowPtr(HWND window, LONG index) {
    using namespace tollvane;
    const Window* w = FindWindow(window);
    if (w == nullptr || index != QWL_USER) {
        return nullptr;
    }
    return w->userPointer;
}

BOOL WinSetWindowText(HWND window, const std::string& text) {
    using namespace tollvane;
    Window* w = FindWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    SetWindowTextState(*w, text);
    return TRUE;
}

std::string WinQueryWindowText(HWND window, LONG size) {
    using namespace tollvane;
    const Window* w = FindWindow(window);
    // An unknown window and an empty text both read as an empty string; WinIsWindow tells them
    // apart.
    return w == nullptr ? std::string() : CutForQuery(w->text, size);
}

// An unknown id needs no test here: the lookup gives NULLHANDLE, for which no window is found, and
// the result is FALSE.
BOOL WinSetDlgItemText(HWND dialog, ULONG id, const std::string& text) {
    return WinSetWindowText(WinWindowFromID(dialog, id), text);
}

std::string WinQueryDlgItemText(HWND dialog, ULONG id, LONG size) {
    return WinQueryWindowText(WinWindowFromID(dialog, id), size);
}

BOOL WinEnableWindow(HWND window, BOOL enable) {
    using namespace tollvane;
    Window* w = FindWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    // Reduces any nonzero BOOL to true, so that the comparison below sees a real change only.
    const bool enabled = enable != FALSE;
    if (w->enabled != enabled) {
        w->enabled = enabled;
        // Sent after the new state is stored, so a display that takes a snapshot now sees it.
        // Setting the same state again sends nothing but still returns TRUE.
        NotifyChanged(window, WindowChange::Enabled);
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND window) {
    using namespace tollvane;
    const Window* w = FindWindow(window);
    // Reports the window's own flag. A control in a disabled dialog still counts as enabled here,
    // while the user actions also check every window around it.
    return w != nullptr && w->enabled ? TRUE : FALSE;
}

BOOL WinIsWindow(HAB, HWND window) {
    return tollvane::FindWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND, HWND window) {
    using namespace tollvane;
    // Both handles mean that no window has the focus. They are handled before the lookup, and the
    // display is not notified.
    if (window == NULLHANDLE || window == HWND_DESKTOP) {
        SetFocusState(NULLHANDLE);
        return TRUE;
    }
    if (FindWindow(window) == nullptr) {
        return FALSE;
    }
    // Setting the focus where it already is succeeds without a second notice.
    if (FocusState() != window) {
        SetFocusState(window);
        NotifyChanged(window, WindowChange::Focus);
    }
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    return tollvane::FocusState();
}

BOOL WinQueryWindowRect(HWND window, RECTL* rectangle) {
    using namespace tollvane;
    if (rectangle == nullptr) {
        return FALSE;
    }
    // The desktop takes its size from the display, not from a window record.
    if (window == HWND_DESKTOP) {
        const ScreenSize screen = CurrentDisplay().QueryScreenSize(NULLHANDLE);
        *rectangle = RECTL{0, 0, screen.width, screen.height};
        return TRUE;
    }
    // The rectangle is in the window's own coordinates, so its lower left corner is (0, 0): a
    // window at (30, 40) that is 200 by 100 gives {0, 0, 200, 100}. On failure the caller's
    // rectangle is left untouched.
    const Window* w = FindWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    *rectangle = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

// The flags decide which arguments count: with SWP_MOVE alone, cx and cy are ignored, and with
// SWP_SIZE alone, x and y are.
BOOL WinSetWindowPos(HWND window, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG flags) {
    using namespace tollvane;
    Window* w = FindWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    // Collects both changes, so that a call that moves and resizes sends one Position notice, and
    // one that repeats the current values sends none.
    bool changed = false;
    if ((flags & SWP_MOVE) != 0 && (w->x != x || w->y != y)) {
        w->x = x;
        w->y = y;
        changed = true;
    }
    if ((flags & SWP_SIZE) != 0 && (w->cx != cx || w->cy != cy)) {
        w->cx = cx;
        w->cy = cy;
        changed = true;
    }
    // The windows keep no stacking order of their own: SWP_ZORDER changes nothing here.
    if (changed) {
        NotifyChanged(window, WindowChange::Position);
    }
    return TRUE;
}

BOOL WinQueryWindowProcess(HWND window, PID* process, TID* thread) {
    using namespace tollvane;
    // The desktop is accepted as well as existing windows. Either output pointer may be null when
    // the caller does not want that value.
    if (window != HWND_DESKTOP && FindWindow(window) == nullptr) {
        return FALSE;
    }
    // Every window belongs to this process and its single thread.
    if (process != nullptr) {
        *process = static_cast<PID>(getpid());
    }
    if (thread != nullptr) {
        *thread = 1;
    }
    return TRUE;
}
