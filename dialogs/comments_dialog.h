#pragma once
// The Insert comments dialog: after a Save, one dated remark line for the top of CONFIG.SYS and
// one for the top of AUTOEXEC.BAT.

#include "platform/pm.h"

inline constexpr ULONG COMMENTS_DIALOG_TEMPLATE = 15;

// The files that may take a comment: those that the Save changed.
struct CommentedFiles {
    bool config = true;
    bool autoexec = true;
};

// Runs the dialog modally, owned by `owner`; 1 after OK, 0 after Cancel.
ULONG RunCommentsDialog(HWND owner, CommentedFiles files = {});

MRESULT CommentsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
