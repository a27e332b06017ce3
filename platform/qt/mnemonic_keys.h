#pragma once
// Alt and a letter in the program's windows: the display answers them itself, before the
// desktop's shortcuts see them. A notebook page and the window it lies in may mark the same
// letter (the User Settings page's "~Save settings" and the main window's "~Save"); the desktop
// would find both and do neither, while Presentation Manager lets the page on top answer
// first. So the page on top of each notebook of the window is searched first, then the window's
// own controls. Where one control marks the letter, a push button, check box or radio button is
// clicked and a static text or group box moves the focus to the control that follows it. Where
// several controls there mark it (two labels of a page both with ~P), each press moves the
// focus to the next of them, in the order of the template, and acts on none, as the desktop
// does with a shortcut that is not unique. A letter that no control marks goes on as the key it
// is.

#include <vector>

#include <QChar>
#include <QObject>

#include "platform/os2_types.h"
#include "platform/qt/window_view_widget.h"

namespace tollvane {

// The control that Alt and `letter` (in upper case) reaches first in the top-level dialog, or
// NULLHANDLE.
HWND MnemonicTarget(HWND dialog, QChar letter);
// Every control that marks `letter` where it is answered: on the page on top when any control
// of that page marks it, else among the window's own controls; in the order of the template.
std::vector<HWND> MnemonicTargets(HWND dialog, QChar letter);
// The control that the mnemonic of `control` gives the focus to: the control itself, or for a
// label the control that follows it.
HWND MnemonicFocus(HWND control);

// What the mnemonic of `control` does, as the user's action: a click, or the focus to the
// control after a label. False when it can do nothing.
bool PressMnemonic(HWND control);

// Watches the key presses of the whole application (installed on it by the display) and
// answers Alt and a letter in the program's dialog windows.
class MnemonicKeys : public QObject {
  public:
    explicit MnemonicKeys(ControlHost& host) : host_(host) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ControlHost& host_;
};

}  // namespace tollvane
