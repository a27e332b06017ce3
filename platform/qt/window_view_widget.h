#pragma once
// What every widget of the desktop display shares: the window of the window system that it
// shows, and the display that it reports the user's actions to.

#include <functional>

#include <QWidget>

#include "platform/display.h"
#include "platform/os2_types.h"
#include "platform/windows/window_view.h"

namespace tollvane {

// The display as its widgets see it.
class ControlHost {
  public:
    virtual ~ControlHost() = default;
    // Runs something that the user did (a call of platform/windows/user_actions.h), unless the
    // display is showing a change of the program's at this moment; then ends the modal loops of
    // the dialogs that the action ended.
    virtual void UserAction(const std::function<void()>& action) = 0;
    // The widget that shows `window`, or nullptr. A notebook page whose widgets wait until it
    // is first needed gets them now, with its controls'.
    virtual QWidget* WidgetFor(HWND window) = 0;
    // The widget that shows `window` when it has one already; nullptr otherwise, also for the
    // page that waits and its controls.
    virtual QWidget* ShownWidget(HWND window) const = 0;
    // True while the display is showing a change that the program made. Widgets report nothing
    // to the program then: what the program sets must never come back to it as the user's.
    virtual bool ShowingChange() const = 0;
};

// A widget that shows one window.
class WindowViewWidget {
  public:
    WindowViewWidget(HWND handle, ControlHost& host) : handle_(handle), host_(host) {}
    virtual ~WindowViewWidget() = default;
    WindowViewWidget(const WindowViewWidget&) = delete;
    WindowViewWidget& operator=(const WindowViewWidget&) = delete;

    HWND Handle() const { return handle_; }

    // Shows what `change` changed of the window, as `window` now stands. The display itself
    // shows what every window has: enabled, visible, position, focus.
    virtual void ShowChange(const WindowSnapshot& window, WindowChange change) = 0;

    // The least height that the widget needs to show its text; a control whose template
    // rectangle is lower grows around its middle.
    virtual int LeastHeight() const { return 0; }

  protected:
    ControlHost& Host() const { return host_; }

  private:
    HWND handle_;
    ControlHost& host_;
};

}  // namespace tollvane
