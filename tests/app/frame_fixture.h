#pragma once
// What the frame's tests share: a fresh window system, file settings and prefix for every test,
// the headless display, and a driver that plays the user's part from a script.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "platform/pm.h"

namespace frame_test {

// Acts as the user when the program waits: each modal loop round runs the next step of the
// script; message boxes and file dialogs take the next queued answer.
class ScriptedDriver : public tollvane::HeadlessDriver {
  public:
    using Step = std::function<void(HWND dialog)>;

    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Without a queued answer a box is answered as Escape answers it: an OK box OK, a Yes/No box
    // No, a box with Cancel Cancel.
    void AnswerBox(ULONG answer) { boxAnswers_.push_back(answer); }
    void AnswerFile(std::optional<std::string> answer) { fileAnswers_.push_back(answer); }
    bool ScriptDone() const { return steps_.empty(); }

    struct FileRequest {
        HWND owner;
        std::string title;
        std::string initial;
    };
    const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    // The dialog template of every modal loop that started, in order.
    const std::vector<ULONG>& ModalTemplates() const { return modalTemplates_; }

    bool DriveModalLoop(HWND dialog) override;
    ULONG AnswerMessageBox(HWND owner, const std::string& text, const std::string& title,
                           ULONG style) override;
    std::optional<std::string> AnswerFileDialog(HWND owner, const std::string& title,
                                                const std::string& initial) override;

  private:
    std::deque<Step> steps_;
    std::deque<ULONG> boxAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<FileRequest> fileRequests_;
    std::vector<ULONG> modalTemplates_;
    std::vector<HWND> loopsSeen_;
};

// A session that the program started, recorded instead of run.
struct StartedSession {
    std::string program;
    std::string parameters;
};

class FrameTest : public ::testing::Test {
  public:
    FrameTest();

  protected:
    void SetUp() override;
    void TearDown() override;

    // A host path inside this test's own directory.
    std::string Path(const std::string& name) const { return directory_ + "/" + name; }
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);
    static bool Exists(const std::string& path);

    // Uses `display` instead of the plain headless display for the rest of the test.
    void UseDisplay(tollvane::HeadlessDisplay& display);

    // The main window, loaded as the program loads it: its pages are created and read their
    // statements.
    static HWND LoadMainWindow();
    // A help instance on a help library in this test's directory, kept in HelpInstance.
    HWND CreateHelp();

    // A control of `dialog`.
    static HWND Control(HWND dialog, ULONG id) { return WinWindowFromID(dialog, id); }

    tollvane::HeadlessDisplay& display_;
    ScriptedDriver driver_;
    std::vector<StartedSession> sessions_;
    APIRET sessionResult_ = NO_ERROR;

  private:
    std::string directory_;
    std::optional<std::string> savedPrefix_;
};

}  // namespace frame_test
