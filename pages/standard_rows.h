#pragma once
// Handlers for the rows that every notebook page's tables share, so that a page's source holds
// only its own tables and the handlers of its own work:
//
//     const CommandRow CommandTable[] = {
//         {DID_OK, DestroyThePage}, {DID_CANCEL, AnswerOne}, ... , {0, nullptr},
//     };
//     const MessageRow MessageTable[] = {
//         {WM_INITDLG, Load},
//         {WM_HELP, ShowPageHelp<5>},
//         {WM_CONTROL, AnswerZero},
//         {WM_COMMAND, CommandDispatcher<CommandTable>},
//         {WM_DESTROY, AnswerZero},
//         {0, nullptr},
//     };
//
// AnswerZero, AnswerOne and DestroyThePage come from app/dispatch.h.

#include "app/dispatch.h"
#include "app/file_settings.h"
#include "app/help_panel.h"

// WM_HELP: shows the page's help panel through the program's help instance; result 0.
template <USHORT panel>
MRESULT ShowPageHelp(HWND, ULONG, MPARAM, MPARAM) {
    ShowHelpPanel(HelpInstance, panel);
    return 0;
}

// WM_COMMAND: routes the command through `table`, a page's CommandTable; the handler's
// result, or 0 for a command that has no row.
template <const CommandRow* table>
MRESULT CommandDispatcher(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchCommand(table, window, message, mp1, mp2);
}

// The tables of a page whose statements are not edited yet: only the rows that every page has.
// `ok` answers DID_OK: DestroyThePage, or AnswerOne on the pages that DID_OK keeps.
template <USHORT panel, Handler ok>
struct PlaceholderTables {
    static constexpr CommandRow commands[] = {
        {DID_OK, ok},
        {DID_CANCEL, AnswerOne},
        {0, nullptr},
    };
    static constexpr MessageRow messages[] = {
        {WM_INITDLG, AnswerZero}, {WM_HELP, ShowPageHelp<panel>},
        {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<commands>},
        {WM_DESTROY, AnswerZero}, {0, nullptr},
    };
};

// The dialog procedure of such a page.
template <USHORT panel, Handler ok>
MRESULT PlaceholderPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(PlaceholderTables<panel, ok>::messages, window, message, mp1, mp2);
}
