#pragma once
// A fresh window system on a headless display for every test, dialogs built from templates made
// in the test, a dialog procedure that records what it receives, and a driver that plays a
// script of user actions in modal loops.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "platform/pm.h"
#include "platform/windows/dialog_template.h"
#include "platform/windows/template_registry.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"

namespace tollvane::testing {

inline constexpr ULONG kShown = WS_VISIBLE | WS_TABSTOP;

inline ControlTemplate MakeControl(ControlKind kind, LONG id, std::string text = "",
                                   ULONG style = kShown) {
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.text = std::move(text);
    control.style = style;
    control.x = 10;
    control.y = 20;
    control.cx = 30;
    control.cy = 8;
    return control;
}

inline DialogTemplate MakeDialog(ULONG id, std::vector<ControlTemplate> controls) {
    DialogTemplate dialog;
    dialog.id = id;
    dialog.title = "Dialog " + std::to_string(id);
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.font = "10.Helv";
    dialog.controls = std::move(controls);
    return dialog;
}

// One message as a dialog procedure received it.
struct Received {
    HWND window;
    ULONG message;
    MPARAM mp1;
    MPARAM mp2;
};

// What RecordingProcedure does after recording a message; WinDefDlgProc unless a test says.
using Reaction = std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>;

inline std::vector<Received>& Inbox() {
    static std::vector<Received> inbox;
    return inbox;
}

inline Reaction& CurrentReaction() {
    static Reaction reaction;
    return reaction;
}

inline MRESULT RecordingProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    Inbox().push_back(Received{window, message, mp1, mp2});
    if (CurrentReaction()) {
        return CurrentReaction()(window, message, mp1, mp2);
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

// The messages `window` received with this id, in order.
inline std::vector<Received> ReceivedOf(HWND window, ULONG message) {
    std::vector<Received> found;
    for (const Received& r : Inbox()) {
        if (r.window == window && r.message == message) {
            found.push_back(r);
        }
    }
    return found;
}

// Plays one step of user actions each time a modal loop asks for them; answers message boxes
// and file dialogs from queues.
class ScriptedDriver : public HeadlessDriver {
  public:
    std::deque<std::function<void(HWND)>> steps;
    std::deque<ULONG> boxAnswers;
    std::optional<std::string> fileAnswer;

    bool DriveModalLoop(HWND dialog) override {
        if (steps.empty()) {
            return false;
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        step(dialog);
        return true;
    }
    ULONG AnswerMessageBox(HWND, const std::string&, const std::string&, ULONG) override {
        if (boxAnswers.empty()) {
            return MBID_OK;
        }
        const ULONG answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> AnswerFileDialog(HWND, const std::string&,
                                                const std::string&) override {
        return fileAnswer;
    }
};

class WindowSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        ClearTestTemplates();
        Inbox().clear();
        CurrentReaction() = nullptr;
        SetDisplay(&display);
    }
    void TearDown() override {
        SetDisplay(nullptr);
        ResetWindowSystem();
        ClearTestTemplates();
        CurrentReaction() = nullptr;
    }

    // Registers the template and loads it as a top-level dialog with the recording procedure.
    HWND Load(const DialogTemplate& dialog, HWND parent = HWND_DESKTOP) {
        RegisterTestTemplate(dialog);
        return WinLoadDlg(parent, parent, RecordingProcedure, NULLHANDLE, dialog.id, nullptr);
    }

    HeadlessDisplay display;
};

}  // namespace tollvane::testing
