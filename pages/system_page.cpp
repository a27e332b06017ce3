// The System page: buffers, prompt, protect-only mode, disk priority, keys and the delete
// directory. Its statements are not edited yet: the page shows its controls and answers only
// the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

const CommandRow CommandTable[] = {
    {DID_OK, DestroyThePage},
    {DID_CANCEL, AnswerOne},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, AnswerZero}, {WM_HELP, ShowPageHelp<7>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
