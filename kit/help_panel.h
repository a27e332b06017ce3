#pragma once
// Showing a panel of the program's help library.

#include "kit/file_settings.h"
#include "platform/pm.h"

// Asks `helpInstance` for help panel `panel`. Without a help instance, or when the help manager
// cannot show the panel, tells the user so in an error box; the caller goes on either way.
void ShowHelpPanel(HWND helpInstance, USHORT panel);

// WM_HELP of a page or dialog whose help panel is `panel`: shows it through the program's help
// instance; result 0.
template <USHORT panel>
MRESULT ShowHelpOf(HWND, ULONG, MPARAM, MPARAM) {
    ShowHelpPanel(HelpInstance, panel);
    return 0;
}
