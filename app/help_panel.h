#pragma once
// Showing a panel of the program's help library.

#include "platform/pm.h"

// Asks `helpInstance` for help panel `panel`. Without a help instance, or when the help manager
// cannot show the panel, tells the user so in an error box; the caller goes on either way.
void ShowHelpPanel(HWND helpInstance, USHORT panel);
