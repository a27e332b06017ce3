// The Add Path dialog: the user types one directory for a search-path list. It must not
// be empty, and the directories leading to it must exist; the directory itself may still be
// missing, since a path can name a directory that is created later.

#include "dialogs/add_path_dialog.h"

#include <string>

#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/help_panel.h"
#include "kit/message_boxes.h"
#include "kit/text_helpers.h"

namespace {

constexpr ULONG kTemplate = 19;
constexpr ULONG kPathField = 3;
constexpr USHORT kHelpPanel = 19;
// The longest directory the dialog hands back, and so the most the field takes.
constexpr USHORT kPathLimit = 99;

// The caller's text travels with the dialog's own window, so that nothing of a run outlives it.
MRESULT Initialise(HWND dialog, ULONG, MPARAM, MPARAM mp2) {
    WinSetWindowPtr(dialog, QWL_USER, PVOIDFROMMP(mp2));
    SetTextLimit(dialog, kPathField, kPathLimit);
    return 0;
}

// One element of a search path: the text up to its first ';', without blanks and tabs around it.
std::string FirstElement(std::string text) {
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) {
        text.erase(semicolon);
    }
    return TrimBlanks(text);
}

// Only a missing directory on the way refuses the path; its last component may be missing.
bool ParentsExist(const std::string& path) {
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof(status)) != ERROR_PATH_NOT_FOUND;
}

MRESULT Accept(HWND dialog, ULONG, MPARAM, MPARAM) {
    const std::string typed = WinQueryDlgItemText(dialog, kPathField, kPathLimit + 1);
    if (typed.empty()) {
        ShowErrorBox(dialog, "Path must be specified.");
        return 0;
    }
    const std::string path = FirstElement(typed);
    if (!ParentsExist(path)) {
        ShowErrorBox(dialog, "Invalid path specified.");
        return 0;
    }
    if (auto* result = static_cast<std::string*>(WinQueryWindowPtr(dialog, QWL_USER))) {
        *result = path;
    }
    WinDismissDlg(dialog, DID_OK);
    return 1;
}

MRESULT Cancel(HWND dialog, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(dialog, 0);
    return 1;
}

const CommandRow CommandTable[] = {
    {DID_OK, Accept},
    {DID_CANCEL, Cancel},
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

int RunAddPathDialog(HWND owner, std::string& path) {
    // The dialog writes into `path` only when the user accepts a path; a dialog that could not
    // be shown, or was cancelled, leaves it as it was.
    const ULONG result =
        WinDlgBox(HWND_DESKTOP, owner, AddPathDlgProc, NULLHANDLE, kTemplate, &path);
    return result == DID_OK ? 1 : 0;
}

MRESULT AddPathDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
