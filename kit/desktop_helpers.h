#pragma once
// Helpers that reach the desktop: the standard file dialog, starting another program, and
// centring a window on the screen.

#include <cstddef>
#include <string>

#include "platform/pm.h"

// Shows the standard file dialog, centred, with `flags` (FDS_OPEN_DIALOG) and `title`, starting
// from the file name or pattern that `buffer` holds ("CONFIG.*"); parent the desktop, owner
// `owner`. True when the user chose a file with OK: `buffer` then holds its fully qualified
// name. False, with `buffer` unchanged, when the dialog could not be shown, the user left it
// otherwise, or the chosen name does not fit in `size` characters with its terminator: a cut
// name would name another file.
bool SelectFileDialog(HWND owner, const std::string& title, std::string& buffer, std::size_t size,
                      ULONG flags);

// Starts the program of `commandLine` (the program, optionally a blank and its parameters) as
// an independent session in the foreground. True when it was started; the program does not
// wait for it.
bool StartProgram(const std::string& commandLine);

// Moves `window` so that it stands in the middle of the screen; its size and place in the
// z-order stay. A window larger than the screen gets a negative position.
void CentreWindow(HWND window);
