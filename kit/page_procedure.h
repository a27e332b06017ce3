#pragma once
// The dialog procedure that every notebook page shares. A page lists only its own rows: its
// Load under WM_INITDLG, its control notifications under WM_CONTROL, its WM_DESTROY work, and
// its commands (Save, Optimize, Undo, its buttons). Behind the page's tables stand the kit's
// tables with the rows that every page has, which answer what the page does not list:
//
//     WM_INITDLG, WM_CONTROL, WM_DESTROY   nothing, 0
//     WM_HELP                              the page's help panel, 0
//     WM_COMMAND                           the page's command row, else DID_OK (`ok`),
//                                          DID_CANCEL (nothing, 1); any other command 0
//     any other message                    WinDefDlgProc
//
// A page's source:
//
//     const CommandRow CommandTable[] = {{CMD_SAVE, Save}, {0, nullptr}};
//     const MessageRow MessageTable[] = {{WM_INITDLG, Load}, {0, nullptr}};
//     const PageRows Rows = {5, DestroyThePage, MessageTable, CommandTable};
//
// A page that shows statements names its control table (kit/page_controls) as the rows' last
// member: what the page shows is then recorded after every Load, and forgotten with the page.
//
//     MRESULT wpShellPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
//         return PageProcedure<Rows>(window, message, mp1, mp2);
//     }

#include "kit/dispatch.h"
#include "kit/help_panel.h"
#include "kit/page_controls.h"

struct PageRows {
    USHORT helpPanel;  // the number of the page's dialog template
    Handler ok;        // DID_OK: DestroyThePage, or AnswerOne on a page that DID_OK keeps
    const MessageRow* messages = nullptr;    // the page's own message rows, or none
    const CommandRow* commands = nullptr;    // the page's own command rows, or none
    const PageControls* controls = nullptr;  // its controls and statements, or none
};

// The rows that every page has, for the page `rows`.
template <const PageRows& rows>
struct StandardPageRows {
    static MRESULT Help(HWND, ULONG, MPARAM, MPARAM) {
        ShowHelpPanel(HelpInstance, rows.helpPanel);
        return 0;
    }

    static MRESULT Ok(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
        return rows.ok(window, message, mp1, mp2);
    }

    static constexpr CommandRow commands[] = {
        {DID_OK, Ok},
        {DID_CANCEL, AnswerOne},
        {0, nullptr},
    };

    // The page's own command rows first; then the standard ones.
    static MRESULT Command(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
        if (const CommandRow* row = FindCommandRow(rows.commands, SHORT1FROMMP(mp1))) {
            return row->handler(window, message, mp1, mp2);
        }
        return DispatchCommand(commands, window, message, mp1, mp2);
    }

    static constexpr MessageRow messages[] = {
        {WM_INITDLG, AnswerZero}, {WM_HELP, Help},          {WM_CONTROL, AnswerZero},
        {WM_COMMAND, Command},    {WM_DESTROY, AnswerZero}, {0, nullptr},
    };
};

// The dialog procedure of the page `rows`: its own message rows, then the standard ones, then
// WinDefDlgProc. After a Load the kit records what the page shows; a destroyed page is forgotten.
template <const PageRows& rows>
MRESULT PageProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    const MessageRow* row = FindMessageRow(rows.messages, message);
    const MRESULT result = row != nullptr ? row->handler(window, message, mp1, mp2)
                                          : DispatchMessage(StandardPageRows<rows>::messages,
                                                            window, message, mp1, mp2);
    if (rows.controls != nullptr && message == WM_INITDLG) {
        RecordShownControls(window, *rows.controls);
    } else if (rows.controls != nullptr && message == WM_DESTROY) {
        ForgetShownControls(window);
    }
    return result;
}
