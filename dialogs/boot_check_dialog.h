#pragma once
// The Boot check dialog: lists the statements of CONFIG.SYS and AUTOEXEC.BAT that name files or
// directories the drives do not hold, and those that cannot be checked, each line with what is
// missing first. It only shows: nothing is written. The verdict that the main window's status
// line shows beside its Check... button is made here too, so that the dialog and the line always
// tell the same.

#include <string>

#include "check/boot_check.h"
#include "platform/pm.h"

// The dialog's template and help panel.
inline constexpr ULONG BOOT_CHECK_TEMPLATE = 20;

// The label of the status line's button that opens the dialog.
inline constexpr const char* kBootCheckButtonLabel = "~Check...";

// Checks ConfigFile and AutoexecFile as they are now and puts the verdict and the Check...
// button (CMD_BOOT_CHECK) into the frame's status line. `detail`: whether the findings' texts
// are made too, for the dialog. The check's result.
tollvane::check::BootCheck ShowBootCheckVerdict(HWND frame, tollvane::check::FindingDetail detail);

// A line of the dialog's list: what is missing (or cannot be checked), then the file, the line
// and the statement that name it ("missing C:\OS2\BOOT\X.SYS, named in C:\CONFIG.SYS line 12:
// DEVICE=C:\OS2\BOOT\X.SYS /Q").
std::string FindingListLine(const std::string& file, const tollvane::check::Finding& finding);

// Runs the dialog modally, owned by `owner`, showing `result`.
void RunBootCheckDialog(HWND owner, const tollvane::check::BootCheck& result);

MRESULT BootCheckDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
