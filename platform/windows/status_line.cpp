/*
 * Stores the text and optional button of each frame's status parts in one map that lives as long
 * as the program. The Tv functions change that map first and then tell the display only which
 * frame changed; StatusLineOf gives out the parts as views. A press goes the other way: the stored
 * command goes to the frame as WM_COMMAND. Entries stay in the map after their frame is destroyed,
 * so each function also checks that the frame exists before it uses them.
 */
#include "platform/status_line.h"

#include <map>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/window_view.h"

namespace tollvane {

namespace {

struct StatusPart {
    std::string text;
    // Stays 0 while the part has no button; an empty buttonLabel is what marks that.
    USHORT command = 0;
    std::string buttonLabel;
};

// Each frame's parts by part number. A handle is never reused, so the parts of a destroyed
// frame can never reach another window.
std::map<HWND, std::map<ULONG, StatusPart>>& StatusLines() {
    static std::map<HWND, std::map<ULONG, StatusPart>> lines;
    return lines;
}

bool IsStatusPart(ULONG part) {
    return part == TVSL_FILES || part == TVSL_SAVED || part == TVSL_CHECK;
}

}  // namespace

std::vector<StatusPartView> StatusLineOf(HWND frame) {
    std::vector<StatusPartView> parts;
    const auto line = StatusLines().find(frame);
    if (line == StatusLines().end() || !WindowExists(frame)) {
        return parts;
    }
    // The inner map is ordered, so the views come out by ascending part number, whatever order
    // they were set in.
    for (const auto& [number, part] : line->second) {
        parts.push_back(StatusPartView{number, part.text, part.command, part.buttonLabel});
    }
    return parts;
}

bool PressStatusButton(HWND frame, ULONG part) {
    const auto line = StatusLines().find(frame);
    if (line == StatusLines().end() || !WindowExists(frame)) {
        return false;
    }
    const auto found = line->second.find(part);
    if (found == line->second.end() || found->second.buttonLabel.empty()) {
        return false;
    }
    // The command is read before the send and neither iterator is used after it, so the frame's
    // procedure may change parts or destroy the frame while it handles the press.
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(found->second.command),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    return true;
}

}  // namespace tollvane

BOOL TvSetStatusText(HWND frame, ULONG part, const std::string& text) {
    using namespace tollvane;
    // This must come before the lookup below, since operator[] would create an entry for a dead
    // frame or an unknown part.
    if (!WindowExists(frame) || !IsStatusPart(part)) {
        return FALSE;
    }
    StatusLines()[frame][part].text = text;
    CurrentDisplay().StatusLineChanged(frame);
    return TRUE;
}

std::string TvQueryStatusText(HWND frame, ULONG part) {
    using namespace tollvane;
    const auto line = StatusLines().find(frame);
    if (line == StatusLines().end() || !WindowExists(frame)) {
        return {};
    }
    const auto found = line->second.find(part);
    return found != line->second.end() ? found->second.text : std::string();
}

BOOL TvSetStatusButton(HWND frame, ULONG part, USHORT command, const std::string& label) {
    using namespace tollvane;
    if (!WindowExists(frame) || !IsStatusPart(part)) {
        return FALSE;
    }
    StatusPart& entry = StatusLines()[frame][part];
    // An empty label takes the button away: whatever `command` was passed, 0 is stored. The part's
    // text is left as it was.
    entry.command = label.empty() ? USHORT{0} : command;
    entry.buttonLabel = label;
    CurrentDisplay().StatusLineChanged(frame);
    return TRUE;
}
