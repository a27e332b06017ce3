#pragma once
// The Backups dialog of the User settings page: every version that Tollvane kept of CONFIG.SYS
// and AUTOEXEC.BAT and their backup copies, newest first, the selected one's differences to
// the file now, and Restore, which puts the selected one back.

#include "platform/pm.h"

// The dialog's template and help panel.
inline constexpr ULONG BACKUPS_TEMPLATE = 21;

// Runs the dialog modally, owned by `page` (the User settings page).
void RunBackupsDialog(HWND page);

MRESULT BackupsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
