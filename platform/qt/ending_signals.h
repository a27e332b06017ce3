#pragma once
// The signals that end a desktop program from outside (SIGTERM at logout or from kill, SIGINT
// from the terminal, SIGHUP when the terminal goes) end Tollvane as its Exit button does: the
// boxes and dialogs that wait are answered as Escape answers them, the main window's dialog
// ends, and the program's shutdown runs (temporary files removed, the profile stored). A second
// such signal while that runs ends the program at once.

namespace tollvane {

class QtDisplay;

// Installs the handlers; the display does the ending on the program's thread, from its event
// loop. Call once, after the QApplication exists.
void EndOnSignals(QtDisplay& display);

// Gives the signals their default actions back.
void StopEndingOnSignals();

}  // namespace tollvane
