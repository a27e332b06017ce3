#pragma once
// The headless display: shows nothing, and lets a driver (a test or the scenario player) act as
// the user whenever the program waits for one: inside a modal loop, at a message box, at the
// file dialog. It records what the program asked of the desktop (help panels, the switch-list
// entry) so that tests can look at it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace tollvane {

// Acts as the user while the program waits. Every call runs on the program's thread, nested in
// the program's own call stack, as a user's actions would arrive.
class HeadlessDriver {
  public:
    virtual ~HeadlessDriver() = default;
    // Called when a modal loop starts for `dialog`, and again after each return while the
    // dialog is neither dismissed nor destroyed. Performs the user's next actions through
    // platform/windows/user_actions.h. Returns false when the driver has nothing more to do;
    // the loop then ends as if the dialog had been closed (WM_CLOSE is sent to it, and if that
    // does not dismiss it, it is dismissed with DID_CANCEL).
    virtual bool DriveModalLoop(HWND dialog) = 0;
    // A message box is showing: the button the user presses (MBID_OK, MBID_CANCEL, MBID_YES,
    // MBID_NO, MBID_SAVE, MBID_DISCARD), one of those that `style` gives the box.
    virtual ULONG AnswerMessageBox(HWND owner, const std::string& text, const std::string& title,
                                   ULONG style) = 0;
    // The file dialog is showing: the chosen file, or nullopt for Cancel.
    virtual std::optional<std::string> AnswerFileDialog(HWND owner, const std::string& title,
                                                        const std::string& initial) = 0;
};

struct ShownMessageBox {
    HWND owner = NULLHANDLE;
    std::string text;
    std::string title;
    ULONG style = 0;
    ULONG answer = 0;
    std::string detail;       // the secondary text; empty for a plain box
    ULONG defaultAnswer = 0;  // what Enter presses: the style's MB_DEFBUTTONn, else its first
};

// The answer of the button that Enter presses in a box of `style`: the button that its
// MB_DEFBUTTONn names among the style's buttons (OK; OK, Cancel; Yes, No; Save, Discard,
// Cancel), the first one when it names none or one beyond them.
ULONG DefaultButtonAnswer(ULONG style);

struct ShownFileDialog {
    HWND owner = NULLHANDLE;
    std::string title;
    std::string initial;
    ULONG flags = 0;
    std::optional<std::string> answer;
};

// A notice the window system gave the display about a window.
enum class WindowEventKind { Created, Changed, Destroyed };
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Created;
    HWND window = NULLHANDLE;
    WindowChange change = WindowChange::Text;  // for Changed
};

class HeadlessDisplay : public Display {
  public:
    // Without a driver, modal loops end at once, message boxes answer MBID_OK (MBID_NO for
    // Yes/No boxes, MBID_CANCEL for Save/Discard/Cancel boxes) and the file dialog is
    // cancelled.
    void SetDriver(HeadlessDriver* driver) { driver_ = driver; }
    void SetScreenSize(ScreenSize size) { screen_ = size; }

    // What the program asked for.
    const std::vector<ULONG>& HelpPanelsShown() const { return helpPanels_; }
    bool HelpOpen() const { return helpOpen_; }
    const std::string& HelpLibrary() const { return helpLibrary_; }
    const std::vector<ShownMessageBox>& MessageBoxes() const { return messageBoxes_; }
    const std::string& SwitchEntryTitle() const { return switchTitle_; }
    HWND SwitchEntryWindow() const { return switchWindow_; }
    ULONG SwitchEntryIcon() const { return switchIcon_; }
    const std::string& HelpWindowTitle() const { return helpTitle_; }
    const std::vector<ShownFileDialog>& FileDialogs() const { return fileDialogs_; }
    const std::vector<HWND>& ModalLoops() const { return modalLoops_; }  // dialogs, in order
    const std::vector<WindowEvent>& WindowEvents() const { return windowEvents_; }
    void ClearRecords();

    void WindowCreated(HWND window) override;
    void WindowChanged(HWND window, WindowChange change) override;
    void WindowDestroyed(HWND window) override;
    void RunModalLoop(HWND dialog) override;
    ULONG ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                         ULONG style) override;
    ULONG ShowDetailedMessageBox(HWND owner, const std::string& text, const std::string& title,
                                 const std::string& detail, ULONG style) override;
    std::optional<std::string> ShowFileDialog(HWND owner, const std::string& title,
                                              const std::string& initial, ULONG flags) override;
    // Opens when the library file exists (resolved through the host drives).
    bool OpenHelp(const std::string& libraryPath, const std::string& windowTitle) override;
    bool ShowHelpPanel(ULONG panel) override;
    void CloseHelp() override;
    void AddSwitchEntry(HWND window, const std::string& title, ULONG iconResource) override;
    ScreenSize QueryScreenSize(HWND window) override;
    // Two pixels per dialog unit in both directions.
    void DialogUnitScale(const std::string& font, double* xScale, double* yScale) override;

  private:
    HeadlessDriver* driver_ = nullptr;
    ScreenSize screen_;
    std::vector<ULONG> helpPanels_;
    bool helpOpen_ = false;
    std::string helpLibrary_;
    std::vector<ShownMessageBox> messageBoxes_;
    std::string switchTitle_;
    HWND switchWindow_ = NULLHANDLE;
    ULONG switchIcon_ = 0;
    std::string helpTitle_;
    std::vector<ShownFileDialog> fileDialogs_;
    std::vector<HWND> modalLoops_;
    std::vector<WindowEvent> windowEvents_;
};

}  // namespace tollvane
