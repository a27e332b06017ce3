#pragma once
// Drop-down combo boxes (an entry field above a list) and list boxes. A selection by the user
// reaches the program as the user's selection; typing in a combo box's field as typed text.

#include <QComboBox>
#include <QListWidget>

#include "platform/qt/typed_text_validator.h"
#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtComboBox : public QComboBox, public WindowViewWidget {
  public:
    QtComboBox(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
    int LeastHeight() const override { return sizeHint().height(); }

  private:
    void ShowItems(const WindowSnapshot& window);
    void ShowSelection(const WindowSnapshot& window);

    TypedTextValidator* validator_;
};

class QtListBox : public QListWidget, public WindowViewWidget {
  public:
    QtListBox(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
};

}  // namespace tollvane
