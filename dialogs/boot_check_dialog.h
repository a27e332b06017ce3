#pragma once
// The Boot check dialog: lists the statements of CONFIG.SYS and AUTOEXEC.BAT that name files or
// directories the drives do not hold, and those that cannot be checked. It only shows: nothing
// is written.

#include "check/boot_check.h"
#include "platform/pm.h"

// The dialog's template and help panel.
inline constexpr ULONG BOOT_CHECK_TEMPLATE = 20;

// Runs the dialog modally, owned by `owner`, showing `result`.
void RunBootCheckDialog(HWND owner, const tollvane::check::BootCheck& result);

MRESULT BootCheckDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
