// The Boot check dialog: the verdict above a list of the findings, one line each, the file and
// line number first, then the statement and what is missing. Close (Enter, Escape) ends it.

#include "dialogs/boot_check_dialog.h"

#include <string>

#include "check/check_texts.h"
#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/help_panel.h"

namespace {

using tollvane::check::BootCheck;
using tollvane::check::FileCheck;
using tollvane::check::Finding;

constexpr ULONG kFindingList = 3;
constexpr ULONG kVerdictText = 4;
constexpr USHORT kHelpPanel = 20;

void ListFindings(HWND dialog, const FileCheck& file) {
    for (const Finding& finding : file.findings) {
        InsertItem(dialog, kFindingList, LIT_END,
                   file.path + ": " + tollvane::check::FindingLine(finding));
    }
}

// The result arrives as the dialog's creation data.
MRESULT Initialise(HWND dialog, ULONG, MPARAM, MPARAM mp2) {
    const auto* result = static_cast<const BootCheck*>(PVOIDFROMMP(mp2));
    if (result == nullptr) {
        return 0;
    }
    SetFieldText(dialog, kVerdictText, tollvane::check::VerdictText(*result));
    ListFindings(dialog, result->config);
    if (result->autoexec) {
        ListFindings(dialog, *result->autoexec);
    }
    if (ItemCount(dialog, kFindingList) > 0) {
        SelectItem(dialog, kFindingList, 0);
    }
    return 0;
}

MRESULT Close(HWND dialog, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(dialog, DID_OK);
    return 1;
}

// Enter presses the default button, Close; Escape sends DID_CANCEL: both only close.
const CommandRow CommandTable[] = {
    {DID_OK, Close},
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

void RunBootCheckDialog(HWND owner, const BootCheck& result) {
    BootCheck shown = result;  // the dialog's creation data
    WinDlgBox(HWND_DESKTOP, owner, BootCheckDlgProc, NULLHANDLE, BOOT_CHECK_TEMPLATE, &shown);
}

MRESULT BootCheckDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
