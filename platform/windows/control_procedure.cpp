/*
 * Routes a message sent to a control to the procedure of its class, chosen by the control's kind.
 * All state lives in the Window that is passed on, so nothing is kept here between calls. A combo
 * box is split by message, and the kinds without a procedure answer 0.
 */
#include "platform/pm.h"
#include "platform/windows/controls.h"

namespace tollvane {

namespace {

// For a combo box, a message not listed here goes to the list part, so a further entry field
// message it must answer has to be added.
bool IsEntryFieldMessage(ULONG message) {
    return message == EM_SETTEXTLIMIT || message == EM_QUERYTEXTLIMIT;
}

}  // namespace

MRESULT ControlProcedure(Window& control, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (control.control) {
        case ControlKind::EntryField:
            return EntryFieldProcedure(control, message, mp1, mp2);
        case ControlKind::ComboBox:
            // A combo box is an entry field above a list: each part answers its own messages.
            if (IsEntryFieldMessage(message)) {
                return EntryFieldProcedure(control, message, mp1, mp2);
            }
            return ListProcedure(control, message, mp1, mp2);
        case ControlKind::ListBox:
            return ListProcedure(control, message, mp1, mp2);
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return ButtonProcedure(control, message, mp1, mp2);
        case ControlKind::Notebook:
            return NotebookProcedure(control, message, mp1, mp2);
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::Icon:
            break;
    }
    return 0;
}

}  // namespace tollvane
