#pragma once
// Where the keyboard focus goes when the display moves it by itself: the first control of a
// dialog or page that the tab key stops at (a radio group's checked button), so that the focus
// stays where the user works, never on a hidden page or nowhere.

#include "platform/os2_types.h"
#include "platform/qt/window_view_widget.h"

namespace tollvane {

// The first control of `dialog`, in template order, that is visible, enabled and a stop of the
// tab key; NULLHANDLE when it has none. Makes the widgets of a page that waits for them.
HWND FirstTabStop(HWND dialog, ControlHost& host);

}  // namespace tollvane
