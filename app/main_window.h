#pragma once
// The main window: the notebook of the eleven pages and the row of buttons below it.

#include "platform/pm.h"

// Dialog template of the main window, and the id of its notebook.
inline constexpr ULONG MAIN_WINDOW_TEMPLATE = 1;
inline constexpr ULONG ID_NOTEBOOK = 2;

MRESULT MainDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
