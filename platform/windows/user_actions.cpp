#include "platform/windows/user_actions.h"

#include <algorithm>
#include <initializer_list>

#include "platform/pm.h"
#include "platform/windows/controls.h"
#include "platform/windows/window_table.h"
#include "platform/windows/window_view.h"

namespace tollvane {

namespace {

// A window that the user can act on: it and every window around it exist, are enabled and
// shown, and, while a modal dialog runs, it lies inside the innermost one (the windows behind
// it do not take the user's input).
Window* Reachable(HWND handle) {
    Window* w = FindWindow(handle);
    for (const Window* around = w; around != nullptr; around = FindWindow(around->parent)) {
        if (!around->enabled || !around->visible) {
            return nullptr;
        }
    }
    if (w == nullptr) {
        return nullptr;
    }
    const HWND modal = ActiveModalDialog();
    if (modal != NULLHANDLE && !IsWithin(handle, modal)) {
        return nullptr;
    }
    return w;
}

Window* ReachableControl(HWND handle, std::initializer_list<ControlKind> kinds) {
    Window* w = Reachable(handle);
    if (w == nullptr || w->kind != WindowKind::Control) {
        return nullptr;
    }
    for (ControlKind kind : kinds) {
        if (w->control == kind) {
            return w;
        }
    }
    return nullptr;
}

// The dialog that a key pressed in `window` reaches, when it is running modally. The keys that
// end a dialog do nothing on a notebook page: there Enter and Escape used to end the page the
// user was typing in, and its Save with it.
Window* ModalDialogForKeys(HWND window) {
    if (Reachable(window) == nullptr) {
        return nullptr;
    }
    Window* dialog = EnclosingDialog(window);
    return dialog != nullptr && dialog->modal ? dialog : nullptr;
}

// A control tells its owner what the user did to it, as WM_CONTROL with its id and `code`.
void NotifyOwner(const Window& control, USHORT code) {
    WinSendMsg(control.owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(control.id), code),
               MPFROMHWND(control.handle));
}

bool IsPushButton(const Window* w) {
    return w != nullptr && w->kind == WindowKind::Control && w->control == ControlKind::PushButton;
}

// The push button that Enter presses: the push button with the focus, else the default one.
HWND ButtonForEnter(const Window& dialog) {
    const HWND focus = FocusState();
    const Window* focused = FindWindow(focus);
    if (IsPushButton(focused) && focused->parent == dialog.handle) {
        return focus;
    }
    for (HWND child : dialog.children) {
        const Window* c = FindWindow(child);
        if (IsPushButton(c) && (c->style & BS_DEFAULT) != 0) {
            return child;
        }
    }
    return NULLHANDLE;
}

}  // namespace

bool UserClick(HWND control) {
    if (ReachableControl(control, {ControlKind::PushButton, ControlKind::CheckBox,
                                   ControlKind::RadioButton}) == nullptr) {
        return false;
    }
    // A click puts the focus on the button before it acts.
    WinSetFocus(HWND_DESKTOP, control);
    return ClickButton(control);
}

bool UserTypeText(HWND control, const std::string& text) {
    Window* w = ReachableControl(control, {ControlKind::EntryField, ControlKind::ComboBox});
    if (w == nullptr || (w->style & ES_READONLY) != 0) {
        return false;
    }
    // Typing stops at the field's limit. A text that the program put there longer than the
    // limit (a value read from a file, shown whole) is never cut by typing into it: the user
    // can shorten it, not lengthen it.
    const size_t setLimit = w->textLimit > 0 ? static_cast<size_t>(w->textLimit) : 0u;
    const size_t limit = std::max(setLimit, w->text.size());
    const std::string typed = text.substr(0, std::min(limit, text.size()));
    if (w->text != typed) {
        w->text = typed;
        NotifyChanged(control, WindowChange::Text);
        if (w->control == ControlKind::EntryField) {
            NotifyOwner(*w, EN_CHANGE);
        }
    }
    return true;
}

bool UserSelectItem(HWND control, LONG index) {
    Window* w = ReachableControl(control, {ControlKind::ListBox, ControlKind::ComboBox});
    if (w == nullptr) {
        return false;
    }
    const LONG before = w->selected;
    if (!SelectListItem(*w, index, true)) {
        return false;
    }
    // The owner follows the user's selection, as Presentation Manager's list boxes tell it.
    if (w->control == ControlKind::ListBox && w->selected != before) {
        NotifyOwner(*w, LN_SELECT);
    }
    return true;
}

bool UserTurnToPage(HWND notebook, ULONG pageId) {
    Window* w = ReachableControl(notebook, {ControlKind::Notebook});
    return w != nullptr && TurnNotebookToPage(*w, pageId);
}

bool UserPressEnter(HWND dialog) {
    const Window* modal = ModalDialogForKeys(dialog);
    if (modal == nullptr) {
        return false;
    }
    const HWND button = ButtonForEnter(*modal);
    if (button != NULLHANDLE) {
        return ClickButton(button);
    }
    // Without a default button Enter means OK, as in Presentation Manager.
    WinSendMsg(modal->handle, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(DID_OK)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return true;
}

bool UserPressEscape(HWND dialog) {
    const Window* modal = ModalDialogForKeys(dialog);
    if (modal == nullptr) {
        return false;
    }
    WinSendMsg(modal->handle, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return true;
}

bool UserClose(HWND dialog) {
    const Window* w = FindWindow(dialog);
    if (w == nullptr || w->kind != WindowKind::Dialog) {
        return false;
    }
    const HWND modal = ActiveModalDialog();
    if (modal != NULLHANDLE && !IsWithin(dialog, modal)) {
        return false;
    }
    WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID);
    return true;
}

bool UserFocus(HWND control) {
    if (Reachable(control) == nullptr) {
        return false;
    }
    return WinSetFocus(HWND_DESKTOP, control) != FALSE;
}

bool UserAskHelp(HWND dialog) {
    const Window* w = Reachable(dialog);
    if (w == nullptr || w->kind != WindowKind::Dialog) {
        return false;
    }
    for (const HWND child : w->children) {
        const Window* c = FindWindow(child);
        if (IsPushButton(c) && (c->style & BS_HELP) != 0) {
            return c->visible && ClickButton(child);
        }
    }
    WinSendMsg(dialog, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    return true;
}

}  // namespace tollvane
