#pragma once
// The program's message boxes: parented to the desktop, owned by the reporting window, movable.

#include <string>

#include "platform/pm.h"

// OK button, error icon, titled "Error".
void ShowErrorBox(HWND owner, const std::string& text);
// OK button, warning icon, titled "Warning".
void ShowWarningBox(HWND owner, const std::string& text);
// Yes and No buttons, query icon, under `title`; MBID_YES or MBID_NO.
ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title);
