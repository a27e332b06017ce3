// The SwapFile page: where the swap file lies and how large it may grow. Its statement is not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

const CommandRow CommandTable[] = {
    {DID_OK, DestroyThePage},
    {DID_CANCEL, AnswerOne},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, AnswerZero}, {WM_HELP, ShowPageHelp<4>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpSwapFilePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
