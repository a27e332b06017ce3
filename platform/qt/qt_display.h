#pragma once
// The desktop display on Qt 6 Widgets: every window of the window system shown as widgets,
// the user's input handed to the window system through platform/windows/user_actions.h and
// nothing else, modal loops as nested event loops, and the desktop's message boxes, file
// dialog, help window, window icon and screens.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include "platform/display.h"
#include "platform/qt/help_library.h"
#include "platform/qt/mnemonic_keys.h"
#include "platform/qt/program_icon.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/window_view_widget.h"

class QEventLoop;

namespace tollvane {

class QtDialogWindow;

class QtDisplay : public Display, private ControlHost {
  public:
    // For tests: what answers the desktop's modal windows instead of a user. Each receives the
    // window prepared as the user would see it.
    struct TestHook {
        // The button pressed (QMessageBox::Yes...).
        std::function<int(QMessageBox&)> messageBox;
        // The host file chosen, or nullopt for Cancel.
        std::function<std::optional<QString>(QFileDialog&)> fileDialog;
    };

    // A QApplication must exist.
    QtDisplay();
    ~QtDisplay() override;
    QtDisplay(const QtDisplay&) = delete;
    QtDisplay& operator=(const QtDisplay&) = delete;

    void SetTestHook(TestHook hook) { testHook_ = std::move(hook); }

    // The widget that shows `window`, or nullptr. The pages of a notebook get their widgets
    // when they first come on top, or as soon as anything needs one of them (this call, the
    // focus given to one of their controls): a page that nobody has seen yet costs no widgets,
    // and what the program changed on it meanwhile shows once they are made.
    QWidget* WidgetFor(HWND window) override;
    QWidget* ShownWidget(HWND window) const override;
    // The help window, once a panel was shown; nullptr before and after CloseHelp.
    QtHelpWindow* HelpWindow() const { return helpWindow_.get(); }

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
    bool OpenHelp(const std::string& libraryPath, const std::string& windowTitle) override;
    bool ShowHelpPanel(ULONG panel) override;
    void CloseHelp() override;
    void AddSwitchEntry(HWND window, const std::string& title, ULONG iconResource) override;
    ScreenSize QueryScreenSize(HWND window) override;
    void DialogUnitScale(const std::string& font, double* xScale, double* yScale) override;
    void StatusLineChanged(HWND frame) override;

    // Ends the program from outside, as its Exit does (platform/qt/ending_signals.h): the box
    // or dialog that waits is answered as Escape answers it, every dialog of the program is
    // closed, the main window's last, and any box that the program shows from now on answers
    // at once as Escape would.
    void EndTheProgram();
    // True from the first EndTheProgram on (TvProgramEnding).
    bool ProgramEnding() const override { return ending_; }

  private:
    struct Shown {
        QPointer<QWidget> widget;
        WindowViewWidget* view = nullptr;
    };
    struct ModalFrame {
        HWND dialog = NULLHANDLE;
        QEventLoop* loop = nullptr;
        bool endedByDisplay = false;
    };

    void UserAction(const std::function<void()>& action) override;
    bool ShowingChange() const override { return showing_ > 0; }

    void CreateDialogWidget(const WindowSnapshot& window);
    // True when `window` is a page that waits for its widgets, a control on one, or a dialog
    // inside one.
    bool Waits(const WindowSnapshot& window) const;
    // The waiting page that `window` is or lies on; NULLHANDLE when it has its widget or none
    // is to be made.
    HWND WaitingPageOf(HWND window) const;
    // Makes the widgets of a waiting page from the window system's state now: the page, then
    // its controls in the order of its template, as if they had been made with it.
    void MakePage(HWND page);
    void CreateControlWidget(const WindowSnapshot& window);
    QWidget* NewControlWidget(const WindowSnapshot& window, QWidget* parent);
    void Register(HWND handle, QWidget* widget, WindowViewWidget* view);
    void ShowInitialState(WindowViewWidget& view, const WindowSnapshot& window);
    void LinkMnemonicsAndTabOrder(const WindowSnapshot& control, QWidget* widget);
    // The name and description that a screen reader gives the control
    // (platform/qt/accessible_names.h).
    void DescribeForScreenReaders(HWND control, QWidget& widget) const;
    QtDialogWindow* DialogWidget(HWND dialog) const;
    // Top-level windows show once the program first waits for the user (in a modal loop or
    // back in the event loop), so that no half-made window flashes up while it loads.
    void ReleaseTopLevel(HWND dialog);
    void CentreOverOwner(QtDialogWindow& widget);
    void RestoreGeometry(QtDialogWindow& widget, const WindowSnapshot& window);
    void RememberGeometry(QtDialogWindow& widget);
    void ShowVisibility(HWND window, const WindowSnapshot& snapshot);
    // A change to a window whose page waits for its widgets: it shows once they are made, but
    // the focus given to a control on it, or the page coming into view, makes them now.
    void ShowWaitingChange(HWND window, WindowChange change);
    void GiveFocus(HWND window);
    void KeepFocusIn(HWND dialog);
    // The modal loops whose dialogs have ended stop.
    void EndFinishedLoops();
    // The handle of the window that `widget` (or the widget it lies in) shows.
    HWND HandleFor(QWidget* widget) const;
    // The top-level widget that a box owned by `owner` belongs to.
    QWidget* OwnerWindow(HWND owner) const;
    // The top-level widget that `window` lies in, also for a page that waits for its widgets
    // (the window of its notebook); nullptr when none shows it.
    QWidget* WindowOf(HWND window) const;

    std::map<HWND, Shown> shown_;
    std::map<const QWidget*, HWND> handles_;
    std::set<HWND> waitingPages_;                        // pages without widgets yet
    std::map<HWND, bool> released_;                      // top-level windows allowed to show
    std::map<HWND, std::vector<HWND>> waitingForBuddy_;  // labels, by dialog
    std::map<HWND, QPointer<QWidget>> lastInTabOrder_;   // by notebook page
    std::vector<ModalFrame*> modalFrames_;
    int showing_ = 0;
    bool screenshotArranged_ = false;
    bool ending_ = false;
    std::optional<HelpLibrary> help_;
    QString helpTitle_;
    std::unique_ptr<QtHelpWindow> helpWindow_;
    TestHook testHook_;
    // The program's icon, decoded once for the application and its main window.
    const QIcon programIcon_ = ProgramIcon();
    QObject context_;
    MnemonicKeys mnemonicKeys_{*this};
};

}  // namespace tollvane
