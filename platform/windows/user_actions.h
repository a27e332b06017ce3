#pragma once
// What a user does to the windows, turned into the messages that Presentation Manager would
// send. Both displays and the scenario player act only through these; none of them sends the
// program's messages itself. Each returns false when the window cannot take the action
// (destroyed, disabled, hidden, or of the wrong kind), and then nothing happens.

#include <string>

#include "platform/os2_types.h"

namespace tollvane {

// A click on a push button (WM_COMMAND with its id, or WM_HELP for a help button, to its
// owner), a check box (toggles; WM_CONTROL with BN_CLICKED to its owner) or a radio button
// (checks it, unchecks the rest of its group; WM_CONTROL with BN_CLICKED).
bool UserClick(HWND control);

// The user replaces the whole text of an entry field (or a combo box's entry field) by typing;
// the text is cut at the field's text limit, as typing stops there. An entry field whose text
// changed tells its owner: WM_CONTROL with EN_CHANGE.
bool UserTypeText(HWND control, const std::string& text);

// The user selects item `index` of a list or combo box (a combo box shows it in its field). A
// list box whose selection changed tells its owner: WM_CONTROL with LN_SELECT.
bool UserSelectItem(HWND control, LONG index);

// The user turns the notebook to the page with this id.
bool UserTurnToPage(HWND notebook, ULONG pageId);

// Enter and Escape pressed in a dialog: in a modal dialog Enter presses the default push
// button and Escape sends DID_CANCEL; on a notebook page both do nothing.
bool UserPressEnter(HWND dialog);
bool UserPressEscape(HWND dialog);

// The user closes a dialog from its system menu or title bar (WM_CLOSE).
bool UserClose(HWND dialog);

// The user moves the keyboard focus to a control.
bool UserFocus(HWND control);

// The user asks for help in a dialog (the F1 key): the dialog's help button acts as when it is
// clicked (WM_HELP with its id to its owner; nothing when it is disabled or hidden), but the
// keyboard focus stays where it is, so that Enter and the arrow keys go on working there. A
// dialog without a help button receives WM_HELP itself.
bool UserAskHelp(HWND dialog);

}  // namespace tollvane
