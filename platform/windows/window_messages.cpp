// Delivering messages to windows, and destroying windows.

#include <vector>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/controls.h"
#include "platform/windows/help_instance.h"
#include "platform/windows/window_table.h"

namespace tollvane {

namespace {

void DetachFromParent(const Window& window) {
    Window* parent = FindWindow(window.parent);
    if (parent == nullptr) {
        return;
    }
    std::erase(parent->children, window.handle);
}

// Destroys `handle` and everything inside it. The window itself receives WM_DESTROY first, while
// its controls still hold their values (a page may read them to store its choices); then its
// children are destroyed the same way; the display hears of each window, children first,
// before it is forgotten.
void DestroyTree(HWND handle) {
    Window* window = FindWindow(handle);
    if (window == nullptr || window->destroying) {
        return;
    }
    window->destroying = true;
    WinSendMsg(handle, WM_DESTROY, MPVOID, MPVOID);
    window = FindWindow(handle);
    if (window == nullptr) {
        return;
    }
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        DestroyTree(child);
    }
    window = FindWindow(handle);
    if (window == nullptr) {
        return;
    }
    if (window->kind == WindowKind::HelpInstance) {
        CurrentDisplay().CloseHelp();
    } else {
        CurrentDisplay().WindowDestroyed(handle);
    }
    window = FindWindow(handle);
    if (window == nullptr) {
        return;
    }
    DetachFromParent(*window);
    if (FocusState() == handle) {
        SetFocusState(NULLHANDLE);
    }
    ForgetWindow(handle);
    ForgetPageWindow(handle);
}

}  // namespace

}  // namespace tollvane

MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    using namespace tollvane;
    Window* w = FindWindow(window);
    if (w == nullptr) {
        return 0;
    }
    switch (w->kind) {
        case WindowKind::Dialog:
            if (w->procedure != nullptr) {
                return w->procedure(window, message, mp1, mp2);
            }
            return WinDefDlgProc(window, message, mp1, mp2);
        case WindowKind::Control:
            return ControlProcedure(*w, message, mp1, mp2);
        case WindowKind::HelpInstance:
            return HelpInstanceProcedure(*w, message, mp1, mp2);
    }
    return 0;
}

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG message, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(WinWindowFromID(dialog, id), message, mp1, mp2);
}

BOOL WinDestroyWindow(HWND window) {
    using namespace tollvane;
    if (FindWindow(window) == nullptr) {
        return FALSE;
    }
    DestroyTree(window);
    return TRUE;
}
