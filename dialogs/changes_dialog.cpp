/*
 * Shows the pending changes in a modal list and reports which button ended it. RunChangesDialog
 * hands its list to Initialise as creation data, which ChangesSummary and ChangeLine turn into
 * text. Save and Close differ only in the result they dismiss with, so the writing is left to the
 * caller.
 */
#include "dialogs/changes_dialog.h"

#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/help_panel.h"

namespace {

constexpr ULONG kChangeList = 3;
constexpr ULONG kSummaryText = 4;
constexpr USHORT kHelpPanel = 22;

// The changes arrive as the dialog's creation data.
MRESULT Initialise(HWND dialog, ULONG, MPARAM, MPARAM mp2) {
    // The cast is unchecked: the creation data must point to the same vector type that
    // RunChangesDialog passes.
    const auto* changes = static_cast<const std::vector<PendingChange>*>(PVOIDFROMMP(mp2));
    if (changes == nullptr) {
        return 0;
    }
    SetFieldText(dialog, kSummaryText, ChangesSummary(*changes));
    for (const PendingChange& change : *changes) {
        InsertItem(dialog, kChangeList, LIT_END, ChangeLine(change));
    }
    if (!changes->empty()) {
        SelectItem(dialog, kChangeList, 0);
    }
    return 0;
}

MRESULT Save(HWND dialog, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(dialog, DID_OK);
    return 1;
}

MRESULT Close(HWND dialog, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(dialog, DID_CANCEL);
    return 1;
}

// Enter presses the default button, Close; Escape sends DID_CANCEL.
const CommandRow CommandTable[] = {
    {DID_OK, Save},
    {DID_CANCEL, Close},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Initialise},
    {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_HELP, ShowHelpOf<kHelpPanel>},
    {WM_CONTROL, AnswerZero},
    {0, nullptr},
};

}  // namespace

// An empty line stands for a missing one, and the old line is tested first: old "" with new "SET
// KEYS=ON" gives "added", the reverse gives "removed".
std::string ChangeLine(const PendingChange& change) {
    const std::string file = change.fileName + ": ";
    if (change.oldLine.empty()) {
        return file + "added " + change.newLine;
    }
    if (change.newLine.empty()) {
        return file + "removed " + change.oldLine;
    }
    return file + change.oldLine + " -> " + change.newLine;
}

std::string ChangesSummary(const std::vector<PendingChange>& changes) {
    if (changes.empty()) {
        return "Nothing to save: no setting was changed";
    }
    // One change reads "1 statement.", three read "3 statements."
    return changes.size() == 1
               ? "Save would write 1 statement."
               : "Save would write " + std::to_string(changes.size()) + " statements.";
}

ULONG RunChangesDialog(HWND owner, const std::vector<PendingChange>& changes) {
    // The copy lives until WinDlgBox returns, which is after the dialog has been dismissed, so the
    // pointer stays good throughout.
    std::vector<PendingChange> shown = changes;  // the dialog's creation data
    return WinDlgBox(HWND_DESKTOP, owner, ChangesDlgProc, NULLHANDLE, CHANGES_TEMPLATE, &shown);
}

MRESULT ChangesDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
