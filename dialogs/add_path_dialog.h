#pragma once
// The Add Path dialog: asks for one directory to add to a search-path list.

#include <string>

#include "platform/pm.h"

// Runs the dialog modally, owned by `owner`. Returns 1 when the user accepted a path, which
// then stands in `path` (no ';', no blanks or tabs at its ends); 0 when the user cancelled,
// leaving `path` as it was.
int RunAddPathDialog(HWND owner, std::string& path);

// The dialog's procedure. Its creation parameters are the caller's std::string, which the
// dialog keeps in its window (QWL_USER) and into which only an accepted path is written.
MRESULT AddPathDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
