#pragma once
// The status line that the window system keeps for a frame window (TvSetStatusText and
// TvSetStatusButton in platform/pm.h): what the displays show and the scenario player reads,
// and the press of a part's button as a user makes it.

#include <string>
#include <vector>

#include "platform/os2_types.h"

namespace tollvane {

struct StatusPartView {
    ULONG part = 0;
    std::string text;
    USHORT command = 0;       // sent by the part's button
    std::string buttonLabel;  // empty: the part has no button
};

// The parts of the frame's status line that hold a text or a button, in part order (empty when
// the frame has none).
std::vector<StatusPartView> StatusLineOf(HWND frame);

// Presses the button of the frame's part: WM_COMMAND with its command to the frame. False when
// the part has no button.
bool PressStatusButton(HWND frame, ULONG part);

}  // namespace tollvane
