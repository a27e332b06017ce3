#pragma once
// The program's name to the desktop: its application name and desktop entry. No display name
// is set: the desktop would add it to every window title (" — Tollvane" after "WARNING"), and
// the titles must be the program's own texts.

namespace tollvane {

// Call once the QApplication exists.
void SetApplicationIdentity();

}  // namespace tollvane
