#pragma once
// Finding the windows that a scenario's commands name, through the read-only window view: the
// main window, its notebook and top page, the modal dialog that is open, and a control by id.

#include <string>

#include "platform/os2_types.h"
#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

// The main window (the top-level dialog from template 1), or NULLHANDLE.
HWND MainWindow();

// The main window's notebook, or NULLHANDLE.
HWND Notebook();

// The window of the notebook's top page, or NULLHANDLE.
HWND TopPage();

// The modal dialog that runs inside the main window's loop (a dialog other than the main
// window), or NULLHANDLE.
HWND OpenDialog();

// The window that control ids refer to: the open dialog, else the top page (ids it lacks are
// looked up on the main window), else the main window. `ref.main` asks for the main window.
// NULLHANDLE, with the reason in `error`, when there is no such control.
HWND FindControl(const ControlRef& ref, std::string* error);

// "control 3 of dialog 15", "control 4 of page "Shell"", "control 990 of the main window".
std::string DescribeControl(HWND control);

// "dialog 15", "page "Shell"", "the main window".
std::string DescribeDialog(HWND dialog);

// A dialog or a control as DescribeDialog and DescribeControl name it; "no window" for none.
std::string DescribeWindow(HWND window);

// Why a user's action on `control` could not happen (disabled, hidden, of another kind).
std::string WhyNotActionable(HWND control);

// The tab texts of the notebook, joined by "|".
std::string TabTexts();

}  // namespace scenario
