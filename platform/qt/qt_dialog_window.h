#pragma once
// A dialog window: a top-level window with its frame, or a notebook page. It places its
// controls where the template puts them. Presentation Manager measures from the lower left
// corner with y upwards; the desktop from the upper left with y downwards. A top-level
// window keeps its controls at their distance from its lower left corner, as Presentation
// Manager does when the window is sized; a notebook page shows its controls in the middle of
// the page.
//
// In a dialog, Enter and Escape are the user's keys for the dialog (the program decides what
// they do), F1 acts as its Help button without taking the focus there, and the window's close
// button closes it as the system menu's Close does. The display answers Alt and a letter
// itself (platform/qt/mnemonic_keys.h).

#include <QWidget>

#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtDialogWindow : public QWidget, public WindowViewWidget {
  public:
    // `topLevel`: a window of its own; else a page inside its parent widget. `titleBand`: the
    // pixels at the top of the template that the title bar takes in Presentation Manager.
    QtDialogWindow(HWND handle, ControlHost& host, QWidget* parent, bool topLevel, int titleBand);

    void ShowChange(const WindowSnapshot& window, WindowChange change) override;

    bool IsTopLevel() const { return topLevel_; }

    // Puts a control of this dialog where its template rectangle says.
    void PlaceControl(QWidget& control, const WindowSnapshot& window) const;
    // Sizes and moves a top-level window as its rectangle says: the rectangle of its frame, on
    // the screen it is on.
    void PlaceOnScreen(const WindowSnapshot& window);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The point of the widget where the template's lower left corner lies.
    QPoint TemplateOrigin() const;
    void PlaceAllControls();

    bool topLevel_;
    int titleBand_;
    QSize templateSize_;
};

}  // namespace tollvane
