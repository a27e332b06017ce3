#include "platform/qt/qt_buttons.h"

#include <algorithm>
#include <vector>

#include <QKeyEvent>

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

// The radio buttons of the group that `radio` belongs to, in template order: from the button
// with the group style before it (or itself) up to the next control with the group style or
// the first control that is no radio button.
std::vector<HWND> RadioGroupOf(HWND radio) {
    const WindowSnapshot dialog = SnapshotWindow(SnapshotWindow(radio).parent);
    std::vector<HWND> group;
    bool found = false;
    for (const HWND child : dialog.children) {
        const WindowSnapshot control = SnapshotWindow(child);
        const bool isRadio =
            control.kind == WindowKind::Control && control.control == ControlKind::RadioButton;
        if (!isRadio || (control.style & WS_GROUP) != 0) {
            if (found) {
                break;
            }
            group.clear();
        }
        if (isRadio) {
            group.push_back(child);
        }
        found = found || child == radio;
    }
    return group;
}

QtRadioButton::QtRadioButton(HWND handle, ControlHost& host, QWidget* parent)
    : QRadioButton(parent), WindowViewWidget(handle, host) {
    // The program keeps the group: Qt must not uncheck the other buttons on its own.
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] { ReportClick(Host(), Handle(), *this); });
}

void QtRadioButton::ShowChange(const WindowSnapshot& window, WindowChange change) {
    ShowCheckState(*this, window, change);
    if (change == WindowChange::Check) {
        ShowGroupTabStop();
    }
}

void QtRadioButton::ShowGroupTabStop() {
    // The group is one stop of the tab key, at its checked button (the first when none is
    // checked), as long as any button of the group is a tab stop.
    const std::vector<HWND> group = RadioGroupOf(Handle());
    HWND stop = group.empty() ? NULLHANDLE : group.front();
    bool tabStop = false;
    for (const HWND radio : group) {
        const WindowSnapshot button = SnapshotWindow(radio);
        tabStop = tabStop || (button.style & WS_TABSTOP) != 0;
        if (button.check != 0) {
            stop = radio;
        }
    }
    for (const HWND radio : group) {
        if (QWidget* widget = Host().ShownWidget(radio)) {
            widget->setFocusPolicy(tabStop && radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

void QtRadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
    }
    // The arrows move to the next button of the group that can take the focus, round from the
    // last to the first, and check it, as an automatic radio button is checked when the user
    // moves to it.
    const std::vector<HWND> group = RadioGroupOf(Handle());
    const auto self = std::find(group.begin(), group.end(), Handle());
    if (self == group.end()) {
        return;
    }
    const int count = static_cast<int>(group.size());
    int at = static_cast<int>(self - group.begin());
    for (int tried = 1; tried < count; ++tried) {
        at = (at + step + count) % count;
        const WindowSnapshot next = SnapshotWindow(group[static_cast<std::size_t>(at)]);
        if (next.enabled && next.visible) {
            const HWND target = next.handle;
            Host().UserAction([target] { UserClick(target); });
            return;
        }
    }
}

}  // namespace tollvane
