#pragma once
// Pictures of the program for its documentation. With the environment variable
// TOLLVANE_SCREENSHOT set to a file name, the first window that the program runs (the main
// window) is saved to that file as a PNG image once it has been shown and drawn, and then
// closed as the user would close it, so that the program ends normally. With
// TOLLVANE_SCREENSHOT_PAGE set to a tab's text ("Paths"), the notebook turns to that page first.

#include <QWidget>

#include "platform/qt/window_view_widget.h"

namespace tollvane {

// Arranges the picture when TOLLVANE_SCREENSHOT asks for one; true when it does.
bool ScheduleScreenshot(HWND dialog, QWidget& window, ControlHost& host);

}  // namespace tollvane
