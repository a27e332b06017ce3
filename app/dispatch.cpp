/*
 * Scans zero-terminated tables from the top, so the first matching row wins, and supplies
 * ready-made handlers with fixed answers.
 */
#include "app/dispatch.h"

MRESULT DispatchMessage(const MessageRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2) {
    // Message 0 marks the end, so a row placed after it is not reached.
    for (const MessageRow* row = table; row->message != 0; ++row) {
        if (row->message == message) {
            return row->handler(window, message, mp1, mp2);
        }
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

MRESULT DispatchCommand(const CommandRow* table, HWND window, ULONG message, MPARAM mp1,
                        MPARAM mp2) {
    const USHORT command = SHORT1FROMMP(mp1);
    for (const CommandRow* row = table; row->command != 0; ++row) {
        if (row->command == command) {
            return row->handler(window, message, mp1, mp2);
        }
    }
    // A command without a row ends here with 0; unlike an unmatched message, it is not passed to
    // WinDefDlgProc.
    return 0;
}

MRESULT AnswerZero(HWND, ULONG, MPARAM, MPARAM) {
    return 0;
}

MRESULT AnswerOne(HWND, ULONG, MPARAM, MPARAM) {
    return 1;
}

MRESULT DestroyThePage(HWND window, ULONG, MPARAM, MPARAM) {
    WinDestroyWindow(window);
    return 1;
}
