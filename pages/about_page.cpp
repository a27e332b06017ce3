// The About page: the product's name, version and icon, with nothing the user can change.
// DID_OK keeps the page: nothing would recreate it, and the notebook would lose its tab.

#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

const CommandRow CommandTable[] = {
    {DID_OK, AnswerOne},
    {DID_CANCEL, AnswerOne},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, AnswerZero}, {WM_HELP, ShowPageHelp<12>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpAboutPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
