#pragma once
// The dispatch tables through which every dialog procedure handles its messages: a MessageTable
// routes window messages to handlers, a CommandTable routes the command ids of WM_COMMAND.
// Each table ends with its zero row.

#include "platform/pm.h"

using Handler = MRESULT (*)(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

struct MessageRow {
    ULONG message;  // 0 ends the table
    Handler handler;
};

struct CommandRow {
    USHORT command;  // 0 ends the table
    Handler handler;
};

// The first row whose id is `message` (or `command`); nullptr when the zero row comes first, or
// for a null table.
const MessageRow* FindMessageRow(const MessageRow* table, ULONG message);
const CommandRow* FindCommandRow(const CommandRow* table, USHORT command);

// Calls the handler of the first row whose id is `message`; WinDefDlgProc when none matches.
MRESULT DispatchMessage(const MessageRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2);

// Calls the handler of the first row whose id is the low 16 bits of `mp1`, with the four
// arguments unchanged; 0 when none matches (the command is swallowed).
MRESULT DispatchCommand(const CommandRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2);

// WM_COMMAND: routes the command through `table`, the dialog's CommandTable; the handler's
// result, or 0 for a command that has no row.
template <const CommandRow* table>
MRESULT CommandDispatcher(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchCommand(table, window, message, mp1, mp2);
}

// Handlers shared by many tables.
MRESULT AnswerZero(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);      // nothing, 0
MRESULT AnswerOne(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);       // nothing, 1
MRESULT DestroyThePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);  // destroy, 1
