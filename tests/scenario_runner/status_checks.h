#pragma once
// The scenario commands on the main window's status line: `expect status PART TEXT` and
// `click status PART`. Each answers what differed, or an empty text when it held.

#include <string>

#include "platform/os2_types.h"
#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

std::string CheckStatusText(const Command& command, HWND mainWindow);
// `openDialog`: the modal dialog that is open, which keeps the user from the main window.
std::string ClickStatusButton(const Command& command, HWND mainWindow, HWND openDialog);

}  // namespace scenario
