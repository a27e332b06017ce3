#pragma once
// The controls that the user does not change: static texts, group boxes and icons. A static
// text or group box whose text has a mnemonic moves the focus, with Alt and its letter, to the
// control that follows it in the dialog (its buddy).

#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtStaticText : public QLabel, public WindowViewWidget {
  public:
    QtStaticText(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
    void SetBuddy(QWidget* buddy);

  private:
    void ShowText();
    std::string text_;
};

class QtGroupBox : public QGroupBox, public WindowViewWidget {
  public:
    QtGroupBox(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
    void SetBuddy(QWidget* buddy) { buddy_ = buddy; }

  protected:
    bool event(QEvent* event) override;

  private:
    QPointer<QWidget> buddy_;
};

class QtIcon : public QLabel, public WindowViewWidget {
  public:
    QtIcon(HWND handle, ControlHost& host, QWidget* parent);
    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
};

// A window text without its mnemonic mark, for a text that no key reaches.
QString TextWithoutMnemonic(const std::string& text);

}  // namespace tollvane
