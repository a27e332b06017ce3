/*
 * Finds the handler for a message or command id by walking a table from the top, so an earlier row
 * hides a later one with the same id. An unmatched message falls back to the default dialog
 * procedure, an unmatched command does not.
 */
#include "kit/dispatch.h"

const MessageRow* FindMessageRow(const MessageRow* table, ULONG message) {
    // The end test comes before the comparison, so message 0 never matches a row.
    for (const MessageRow* row = table; row != nullptr && row->message != 0; ++row) {
        if (row->message == message) {
            return row;
        }
    }
    return nullptr;
}

const CommandRow* FindCommandRow(const CommandRow* table, USHORT command) {
    for (const CommandRow* row = table; row != nullptr && row->command != 0; ++row) {
        if (row->command == command) {
            return row;
        }
    }
    return nullptr;
}

MRESULT DispatchMessage(const MessageRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2) {
    if (const MessageRow* row = FindMessageRow(table, message)) {
        return row->handler(window, message, mp1, mp2);
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

MRESULT DispatchCommand(const CommandRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2) {
    if (const CommandRow* row = FindCommandRow(table, SHORT1FROMMP(mp1))) {
        return row->handler(window, message, mp1, mp2);
    }
    return 0;
}

MRESULT AnswerZero(HWND, ULONG, MPARAM, MPARAM) {
    return 0;
}

MRESULT AnswerOne(HWND, ULONG, MPARAM, MPARAM) {
    return 1;
}

MRESULT DestroyThePage(HWND window, ULONG, MPARAM, MPARAM) {
    // The window is gone after this call, so whoever dispatched the message must not use its
    // handle again.
    WinDestroyWindow(window);
    return 1;
}
