#pragma once
// Stand-ins for the notebook pages that record every command and help request they receive,
// so that a test sees which page the main window reached, in which order, with what.

#include <array>
#include <functional>
#include <vector>

#include "app/page_table.h"
#include "platform/pm.h"

namespace frame_test {

struct ReceivedMessage {
    HWND page;
    ULONG message;
    MPARAM mp1;
    MPARAM mp2;
};

// Everything that reached a recording page since the last ClearReceived.
const std::vector<ReceivedMessage>& Received();
void ClearReceived();

// Runs `action` for every command a recording page receives, after recording it: what the page
// would do in the program. Until the next ReplacePagesWithRecorders.
void OnRecordedCommand(std::function<void(HWND page, USHORT command)> action);

// A recording page from the template of page `index`, parented to the desktop.
HWND LoadRecordingPage(PageIndex index);

// Puts a recording page in every entry of PageWindows; returns them by page index.
std::array<HWND, PageCount> ReplacePagesWithRecorders();

}  // namespace frame_test
