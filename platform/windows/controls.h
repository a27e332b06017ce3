#pragma once
// The control classes. Each answers its own messages on its own state; the state changes that
// both the program's messages and the user's actions make go through the functions below, so
// that both tell the display alike.

#include <string>
#include <vector>

#include "platform/os2_types.h"
#include "platform/windows/window_table.h"

namespace tollvane {

// The text limit of an entry field that nobody set one for.
inline constexpr LONG kDefaultTextLimit = 32;

// Answers a message sent to a control, by its class.
MRESULT ControlProcedure(Window& control, ULONG message, MPARAM mp1, MPARAM mp2);

// The class procedures.
MRESULT EntryFieldProcedure(Window& field, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ButtonProcedure(Window& button, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ListProcedure(Window& list, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT NotebookProcedure(Window& notebook, ULONG message, MPARAM mp1, MPARAM mp2);

// True for the controls that hold an entry field: entry fields and combo boxes.
bool HasEntryField(const Window& window);

// Sets a window's text as the program does. An entry field's limit grows to hold the text, so
// that a value the program shows is never cut (and so never written back cut).
void SetWindowTextState(Window& window, const std::string& text);

// A click on a button, as the user makes it: a push button sends WM_COMMAND (a help button
// WM_HELP) to its owner; a check box toggles and a radio button checks itself and unchecks
// the rest of its group, and both then send WM_CONTROL with BN_CLICKED to their owner.
// False when the window is no button or is disabled.
bool ClickButton(HWND button);

// Sets a check box's or radio button's check state; checking a radio button unchecks the rest
// of its group. Returns the previous state.
int SetButtonCheck(Window& button, int check);

// The radio buttons of `button`'s group, in the order of its dialog, `button` included. A group
// starts at a control with WS_GROUP, or at the dialog's first control, and runs up to the next
// control with WS_GROUP.
std::vector<HWND> RadioGroup(const Window& button);

// Selects item `index` of a list or combo box (a combo box shows it in its entry field), or,
// with `select` false, takes the selection away (LIT_NONE: whatever is selected). False for an
// index that names no item.
bool SelectListItem(Window& list, LONG index, bool select);

// Puts page `pageId` on top. False when the notebook has no such page.
bool TurnNotebookToPage(Window& notebook, ULONG pageId);

// A destroyed window stops being the window of any notebook page.
void ForgetPageWindow(HWND window);

}  // namespace tollvane
