// The Boot check dialog: the verdict above a list of the findings, one line each, what is missing
// first (it is what the user looks for, and a statement can be long), then the file, the line
// number and the statement. Close (Enter, Escape) ends it; the dialog can be sized and
// maximised, and its list takes the room.

#include "dialogs/boot_check_dialog.h"

#include <string>

#include "check/check_texts.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/file_settings.h"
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
        InsertItem(dialog, kFindingList, LIT_END, FindingListLine(file.path, finding));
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

tollvane::check::BootCheck ShowBootCheckVerdict(HWND frame, tollvane::check::FindingDetail detail) {
    // The files as they are now: they may have changed on the disk since the last look.
    BootCheck result = tollvane::check::CheckBootFiles(ConfigFile, AutoexecFile, detail);
    TvSetStatusText(frame, TVSL_CHECK, tollvane::check::VerdictText(result));
    TvSetStatusButton(frame, TVSL_CHECK, CMD_BOOT_CHECK, kBootCheckButtonLabel);
    return result;
}

std::string FindingListLine(const std::string& file, const Finding& finding) {
    // The command line's words for what is missing: what FindingLine says after the line number
    // and the statement.
    const std::string named = std::to_string(finding.line) + ": " + finding.statement + ": ";
    const std::string what = tollvane::check::FindingLine(finding).substr(named.size());
    return what + ", named in " + file + " line " + std::to_string(finding.line) + ": " +
           finding.statement;
}

void RunBootCheckDialog(HWND owner, const BootCheck& result) {
    BootCheck shown = result;  // the dialog's creation data
    WinDlgBox(HWND_DESKTOP, owner, BootCheckDlgProc, NULLHANDLE, BOOT_CHECK_TEMPLATE, &shown);
}

MRESULT BootCheckDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
