#pragma once
// The help instance: a window of the window system whose messages reach the display's help.

#include "platform/os2_types.h"
#include "platform/windows/window_table.h"

namespace tollvane {

// HM_DISPLAY_HELP with a panel number (HM_RESOURCEID) answers 0 when the display showed the
// panel, else 1; every other message answers 0.
MRESULT HelpInstanceProcedure(Window& helpInstance, ULONG message, MPARAM mp1, MPARAM mp2);

}  // namespace tollvane
