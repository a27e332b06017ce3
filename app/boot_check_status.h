#pragma once
// The boot check in the main window: the status line tells how many statements of CONFIG.SYS
// and AUTOEXEC.BAT name files that are not there, and its Check... button opens the Boot check
// dialog with the list.

#include "platform/pm.h"

// Checks ConfigFile and AutoexecFile and puts the verdict and the Check... button into the
// frame's status line.
void ShowBootCheckStatus(HWND frame);

// CMD_BOOT_CHECK: checks the files again, brings the status line up to date and shows the
// findings in the Boot check dialog; result 0.
MRESULT OpenBootCheck(HWND frame, ULONG message, MPARAM mp1, MPARAM mp2);
