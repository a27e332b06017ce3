/*
 * Implements push buttons, check boxes and radio buttons on the window records. ButtonProcedure
 * answers the BM_ messages; a click goes through ClickButton, which changes the check state by way
 * of SetButtonCheck and then informs the owner. SetButtonCheck by itself tells only the display
 * through NotifyChanged, so a program that sets a check gets no WM_CONTROL for it.
 */
#include <algorithm>
#include <iterator>

#include "platform/pm.h"
#include "platform/windows/controls.h"

namespace tollvane {

namespace {

bool StartsGroup(HWND window) {
    const Window* w = FindWindow(window);
    return w != nullptr && (w->style & WS_GROUP) != 0;
}

bool IsRadioButton(HWND window) {
    const Window* w = FindWindow(window);
    return w != nullptr && w->kind == WindowKind::Control && w->control == ControlKind::RadioButton;
}

}  // namespace

// Finds the group in the parent's child order: back to the nearest sibling with WS_GROUP, forward
// to just before the next one. With children A (WS_GROUP), B, C, D (WS_GROUP), asking for C gives
// A to C. A button without a parent, or not among its children, is a group of its own.
std::vector<HWND> RadioGroup(const Window& button) {
    const Window* parent = FindWindow(button.parent);
    if (parent == nullptr) {
        return {button.handle};
    }
    const std::vector<HWND>& siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), button.handle);
    if (at == siblings.end()) {
        return {button.handle};
    }
    auto first = at;
    while (first != siblings.begin() && !StartsGroup(*first)) {
        --first;
    }
    // Starts behind the button, as a button that itself has WS_GROUP would otherwise end its own
    // group at once.
    auto end = at + 1;
    while (end != siblings.end() && !StartsGroup(*end)) {
        ++end;
    }
    std::vector<HWND> group;
    // A group may also hold other controls, such as a push button; they bound nothing and are left
    // out here.
    std::copy_if(first, end, std::back_inserter(group), IsRadioButton);
    return group;
}

// Returns the state before the call, which BM_SETCHECK hands on as its result. Any nonzero `check`
// counts as 1.
int SetButtonCheck(Window& button, int check) {
    const int previous = button.check;
    const int wanted = check != 0 ? 1 : 0;
    if (button.control == ControlKind::RadioButton && wanted == 1) {
        // The others are cleared first, so no notice goes out while two buttons of the group are
        // checked. Clearing a radio button directly checks no other one.
        for (HWND other : RadioGroup(button)) {
            Window* w = FindWindow(other);
            if (w != nullptr && other != button.handle && w->check != 0) {
                w->check = 0;
                NotifyChanged(other, WindowChange::Check);
            }
        }
    }
    if (button.check != wanted) {
        button.check = wanted;
        NotifyChanged(button.handle, WindowChange::Check);
    }
    return previous;
}

bool ClickButton(HWND handle) {
    Window* button = FindWindow(handle);
    if (button == nullptr || button->kind != WindowKind::Control || !button->enabled) {
        return false;
    }
    // Copied now, so that the message at the end needs nothing more from the window record.
    const HWND owner = button->owner;
    const USHORT id = static_cast<USHORT>(button->id);
    switch (button->control) {
        case ControlKind::PushButton: {
            const ULONG message = (button->style & BS_HELP) != 0 ? WM_HELP : WM_COMMAND;
            WinSendMsg(owner, message, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
            return true;
        }
        case ControlKind::CheckBox:
            SetButtonCheck(*button, button->check != 0 ? 0 : 1);
            break;
        case ControlKind::RadioButton:
            SetButtonCheck(*button, 1);
            break;
        default:
            return false;
    }
    // Sent after the state has changed, so an owner that asks with BM_QUERYCHECK gets the new one.
    // A radio button that was already checked reports its click as well.
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(handle));
    return true;
}

MRESULT ButtonProcedure(Window& button, ULONG message, MPARAM mp1, MPARAM) {
    const bool checkable = button.control != ControlKind::PushButton;
    switch (message) {
        case BM_QUERYCHECK:
            return checkable ? button.check : 0;
        case BM_SETCHECK:
            return checkable ? SetButtonCheck(button, SHORT1FROMMP(mp1)) : 0;
        case BM_CLICK:
            ClickButton(button.handle);
            return 0;
        case BM_SETDEFAULT: {
            if (checkable) {
                return FALSE;
            }
            const ULONG style =
                SHORT1FROMMP(mp1) != 0 ? (button.style | BS_DEFAULT) : (button.style & ~BS_DEFAULT);
            if (style != button.style) {
                button.style = style;
                NotifyChanged(button.handle, WindowChange::Style);
            }
            return TRUE;
        }
        default:
            return 0;
    }
}

}  // namespace tollvane
