#pragma once
// The player: runs a scenario's commands in order, acting as the user whenever the program waits
// for one.
//
// The scenario runs in a process of its own (the scenario process). Each `run` starts the real
// program in a further process, forked from it, so that every run starts as fresh as a new
// start of the program would (the file settings and the pages' memos are process-wide). In that
// process the program runs on the headless display, and the commands after `run` are played
// from inside the program's waits: inside each modal loop, at each message box and at each
// file dialog, as a user's next actions would come. When the program returns, the scenario
// process plays on from the command that comes next.
//
// A failure is reported through the report pipe and ends the process at once.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "tests/scenario_runner/scenario_sandbox.h"
#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

class Player : public tollvane::HeadlessDriver {
  public:
    Player(const Script& script, Sandbox& sandbox) : script_(script), sandbox_(sandbox) {}

    // Plays the whole scenario in the scenario process; returns when every command passed.
    void Play();

    bool DriveModalLoop(HWND dialog) override;
    ULONG AnswerMessageBox(HWND owner, const std::string& text, const std::string& title,
                           ULONG style) override;
    std::optional<std::string> AnswerFileDialog(HWND owner, const std::string& title,
                                                const std::string& initial) override;

  private:
    struct ShowingBox {
        std::string title;
        std::string text;
        ULONG style = 0;
        int triggerLine = 0;  // the line of the action during which it appeared
    };
    struct PendingClose {
        HWND window = NULLHANDLE;
        int line = 0;
    };

    // The next command, its line reported as the one being played; nullptr at the end.
    const Command* Next();
    [[noreturn]] void Fail(const Command& command, const std::string& message);

    void RunProgram(const Command& run);
    [[noreturn]] void RunProgramHere(const Command& run);

    void PlayMachineCommand(const Command& command);
    std::string EditLine(const Command& command);
    void PlayAction(const Command& command);
    // After a close on `line`: the window must be gone by the next wait, unless it asked the
    // user something (a box answered since `boxesBefore` boxes were).
    void ExpectClosed(HWND window, int line, std::size_t boxesBefore);
    void CheckWindowState(const Command& command);
    void CheckFile(const Command& command);
    void CheckProfile(const Command& command);
    HWND Control(const Command& command);

    const Script& script_;
    Sandbox& sandbox_;
    std::size_t cursor_ = 0;

    bool programRan_ = false;  // the scenario process: a run has ended
    int continueFd_ = -1;      // the program's process: where it says where to go on
    int runLine_ = 0;
    int actionLine_ = 0;
    std::optional<ShowingBox> box_;
    std::optional<PendingClose> pendingClose_;
    std::size_t boxesAnswered_ = 0;

    std::deque<const Command*> fileAnswers_;
    std::size_t helpPanelsSeen_ = 0;
    std::size_t sessionsSeen_ = 0;
    std::size_t fileDialogsSeen_ = 0;
    std::vector<std::string> sessions_;
    bool sessionsFail_ = false;
    ClockTime clock_;
    bool inProgram_ = false;
    tollvane::HeadlessDisplay display_;
};

}  // namespace scenario
