// The DOS Settings page: the DOS sessions' statements of CONFIG.SYS and AUTOEXEC.BAT. They are
// not edited yet: the page shows its controls and answers only the rows that every page has.
// DID_OK keeps the page: nothing would recreate it.

#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

const CommandRow CommandTable[] = {
    {DID_OK, AnswerOne},
    {DID_CANCEL, AnswerOne},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, AnswerZero}, {WM_HELP, ShowPageHelp<9>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpDOSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
