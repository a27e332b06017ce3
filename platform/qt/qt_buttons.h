#pragma once
// Push buttons, check boxes and radio buttons. A click reaches the program as the user's click;
// a check box or radio button never changes its own state: it shows the state that the program
// keeps, which the click changes there.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtPushButton : public QPushButton, public WindowViewWidget {
  public:
    QtPushButton(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
};

class QtCheckBox : public QCheckBox, public WindowViewWidget {
  public:
    QtCheckBox(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;

  protected:
    // The program toggles the state, not the widget.
    void nextCheckState() override {}
};

// The radio buttons of a group (a button with the group style and the radio buttons after it)
// are one stop of the tab key, at the checked button; the arrow keys move along the group and
// check the button they reach.
class QtRadioButton : public QRadioButton, public WindowViewWidget {
  public:
    QtRadioButton(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;

  protected:
    // The program checks the button and unchecks the rest of its group, not the widget.
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowGroupTabStop();
};

}  // namespace tollvane
