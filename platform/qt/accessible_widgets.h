#pragma once
// What a screen reader learns of the widgets that the desktop cannot describe by itself: the
// notebook is a list of page tabs, each named after its tab's text, the one on top selected,
// and each can be pressed to turn to its page; the status line is the window's status bar.
// Every other widget is described by the desktop (platform/qt/accessible_names.h gives their
// names).

namespace tollvane {

// Installs the descriptions, once for the application; later calls do nothing.
void InstallAccessibleWidgets();

}  // namespace tollvane
