#pragma once
// The Changes dialog: before anything is written, the statements that a Save would write, file
// by file, each as the line the file has now and the line the Save would write ("added" for a
// statement the file lacks, "removed" for one whose lines would go). It checks nothing, asks
// nothing and writes nothing; its Save button saves as the main window's Save does.

#include <string>
#include <vector>

#include "kit/statement_writes.h"
#include "platform/pm.h"

// The dialog's template and help panel.
inline constexpr ULONG CHANGES_TEMPLATE = 22;

// One line of the dialog's list: "CONFIG.SYS: BUFFERS=30 -> BUFFERS=50",
// "CONFIG.SYS: added SET KEYS=ON", "AUTOEXEC.BAT: removed DOSKEY".
std::string ChangeLine(const PendingChange& change);

// The text above the list: how many statements a Save would write, or that nothing was changed.
std::string ChangesSummary(const std::vector<PendingChange>& changes);

// Runs the dialog modally, owned by `owner`; DID_OK when the user chose Save, else DID_CANCEL.
ULONG RunChangesDialog(HWND owner, const std::vector<PendingChange>& changes);

MRESULT ChangesDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
