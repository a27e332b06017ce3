#pragma once
// The controls that the user does not change: static texts, group boxes and icons. A static
// text or group box whose text has a mnemonic shows it underlined; Alt and its letter move the
// focus to the control that follows it in the dialog (platform/qt/mnemonic_keys.h). A static
// text too wide for its box is drawn smaller, down to a least size, before it is cut.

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
    // The font that the text is drawn in: the control's, or smaller where the text needs it.
    QFont ShownFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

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
