#include "platform/qt/qt_buttons.h"

#include "platform/pm.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

// A click reaches the program; then the button shows the program's state, whatever the click
// did to it (a disabled or unreachable button's click does nothing there).
void ReportClick(ControlHost& host, HWND handle, QAbstractButton& button) {
    if (host.ShowingChange()) {
        return;
    }
    host.UserAction([handle] { UserClick(handle); });
    const WindowSnapshot now = SnapshotWindow(handle);
    if (now.handle != NULLHANDLE && button.isCheckable()) {
        button.setChecked(now.check != 0);
    }
}

void ShowCheckState(QAbstractButton& button, const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text) {
        button.setText(MnemonicLabel(window.text));
    } else if (change == WindowChange::Check) {
        button.setChecked(window.check != 0);
    }
}

}  // namespace

QtPushButton::QtPushButton(HWND handle, ControlHost& host, QWidget* parent)
    : QPushButton(parent), WindowViewWidget(handle, host) {
    // Enter goes to the dialog, which presses the button that the program chooses.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { ReportClick(Host(), Handle(), *this); });
}

void QtPushButton::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text) {
        setText(MnemonicLabel(window.text));
    } else if (change == WindowChange::Style) {
        setDefault((window.style & BS_DEFAULT) != 0);
    }
}

QtCheckBox::QtCheckBox(HWND handle, ControlHost& host, QWidget* parent)
    : QCheckBox(parent), WindowViewWidget(handle, host) {
    connect(this, &QCheckBox::clicked, this, [this] { ReportClick(Host(), Handle(), *this); });
}

void QtCheckBox::ShowChange(const WindowSnapshot& window, WindowChange change) {
    ShowCheckState(*this, window, change);
}

QtRadioButton::QtRadioButton(HWND handle, ControlHost& host, QWidget* parent)
    : QRadioButton(parent), WindowViewWidget(handle, host) {
    // The program keeps the group: Qt must not uncheck the other buttons on its own.
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] { ReportClick(Host(), Handle(), *this); });
}

void QtRadioButton::ShowChange(const WindowSnapshot& window, WindowChange change) {
    ShowCheckState(*this, window, change);
}

}  // namespace tollvane
