/*
 * Holds the text and the text limit of entry fields and combo boxes. The limit binds typing, not
 * the program: a longer text set by the program raises the limit instead of being cut. Changes are
 * notified only when a value really differs.
 */
#include "platform/pm.h"
#include "platform/windows/controls.h"

namespace tollvane {

bool HasEntryField(const Window& window) {
    return window.kind == WindowKind::Control &&
           (window.control == ControlKind::EntryField || window.control == ControlKind::ComboBox);
}

// The limit is raised before the text is set, so the display never gets a text longer than the
// limit it knows. With limit 32, a text of 40 bytes makes the limit 40; a shorter text later does
// not lower it again.
void SetWindowTextState(Window& window, const std::string& text) {
    if (HasEntryField(window) && static_cast<LONG>(text.size()) > window.textLimit) {
        window.textLimit = static_cast<LONG>(text.size());
        NotifyChanged(window.handle, WindowChange::TextLimit);
    }
    if (window.text != text) {
        window.text = text;
        NotifyChanged(window.handle, WindowChange::Text);
    }
}

MRESULT EntryFieldProcedure(Window& field, ULONG message, MPARAM mp1, MPARAM) {
    if (message == EM_SETTEXTLIMIT) {
        // A lower limit stops further typing; the text already in the field stays whole.
        const LONG limit = SHORT1FROMMP(mp1);
        if (limit != field.textLimit) {
            field.textLimit = limit;
            NotifyChanged(field.handle, WindowChange::TextLimit);
        }
        return TRUE;
    }
    if (message == EM_QUERYTEXTLIMIT) {
        return field.textLimit;
    }
    return 0;
}

}  // namespace tollvane
