#pragma once
// The display: what shows the windows of the window system to a user, runs its modal loops and
// answers the services that need a user or a desktop (message boxes, the file dialog, help, the
// switch list, the screen). The window system knows nothing of how windows are shown; it tells
// the display what changed and asks it to run modal loops. Two displays exist: the headless one
// (platform/headless_display.h), driven by tests and scenarios, and the desktop one on Qt.

#include <optional>
#include <string>

#include "platform/os2_types.h"

namespace tollvane {

// What changed on a window, for the display to show it again.
enum class WindowChange {
    Text,        // the window text (an entry field's contents, a button's label, a title)
    Enabled,     // enabled or disabled
    Check,       // a check box's or radio button's check state
    Items,       // a list's or combo box's items
    Selection,   // a list's or combo box's selected item
    Pages,       // a notebook's pages, tab texts, page windows, dimensions or colours
    TopPage,     // the notebook page on top
    Focus,       // the window received the keyboard focus
    Position,    // moved or sized
    Visibility,  // shown or hidden
    TextLimit,   // an entry field's text limit
    Style        // a style bit that shows (a push button became or stopped being the default)
};

struct ScreenSize {
    LONG width = 1024;
    LONG height = 768;
};

class Display {
  public:
    virtual ~Display() = default;

    // The window tree: a window was created (its children follow, each announced), changed, or
    // is about to be destroyed (its children first).
    virtual void WindowCreated(HWND window) = 0;
    virtual void WindowChanged(HWND window, WindowChange change) = 0;
    virtual void WindowDestroyed(HWND window) = 0;

    // Runs a modal loop for `dialog`: returns once the window system reports that the dialog
    // was dismissed (IsDialogDismissed in platform/windows/window_view.h) or destroyed. While
    // it runs, the user's actions reach the window system through platform/windows/
    // user_actions.h.
    virtual void RunModalLoop(HWND dialog) = 0;

    // A message box; returns the button pressed: MBID_OK, MBID_CANCEL, MBID_YES, MBID_NO,
    // MBID_SAVE or MBID_DISCARD (MBID_ERROR if it cannot be shown).
    virtual ULONG ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                                 ULONG style) = 0;
    // A message box with a detail (secondary text) below its text. A display that cannot show
    // a detail shows the plain box.
    virtual ULONG ShowDetailedMessageBox(HWND owner, const std::string& text,
                                         const std::string& title, const std::string& detail,
                                         ULONG style) {
        (void)detail;
        return ShowMessageBox(owner, text, title, style);
    }

    // The standard file dialog, starting from `initial` (a file name or pattern, possibly with
    // a directory). The chosen file's full name, or nullopt when the user cancelled.
    virtual std::optional<std::string> ShowFileDialog(HWND owner, const std::string& title,
                                                      const std::string& initial, ULONG flags) = 0;

    // Help: opens the help library (false when it cannot be opened), shows a panel (true when
    // shown), closes it.
    virtual bool OpenHelp(const std::string& libraryPath, const std::string& windowTitle) = 0;
    virtual bool ShowHelpPanel(ULONG panel) = 0;
    virtual void CloseHelp() = 0;

    // The program's entry in the window list: its title and icon (pointer resource number).
    virtual void AddSwitchEntry(HWND window, const std::string& title, ULONG iconResource) = 0;

    // The screen that `window` is on (the primary screen for NULLHANDLE), in pixels.
    virtual ScreenSize QueryScreenSize(HWND window) = 0;

    // Pixels per dialog unit for a dialog in `font` ("10.Helv"); x and y.
    virtual void DialogUnitScale(const std::string& font, double* xScale, double* yScale) = 0;

    // The status line of `frame` changed (platform/status_line.h holds its parts). A display
    // without a status line of its own ignores it.
    virtual void StatusLineChanged(HWND frame) { (void)frame; }

    // True once the display has been asked to end the program from outside (TvProgramEnding).
    // A display that nothing outside can end answers false.
    virtual bool ProgramEnding() const { return false; }
};

// The display that the window system uses. Set once at start-up; the headless display is used
// until one is set.
void SetDisplay(Display* display);
Display& CurrentDisplay();

}  // namespace tollvane
