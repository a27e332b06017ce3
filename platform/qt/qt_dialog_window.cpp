#include "platform/qt/qt_dialog_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

QtDialogWindow::QtDialogWindow(HWND handle, ControlHost& host, QWidget* parent, bool topLevel,
                               int titleBand)
    : QWidget(parent), WindowViewWidget(handle, host), topLevel_(topLevel), titleBand_(titleBand) {
    if (!topLevel_) {
        return;
    }
    const WindowSnapshot window = SnapshotWindow(handle);
    Qt::WindowFlags flags = (parent != nullptr ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if ((window.style & FCF_TITLEBAR) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((window.style & FCF_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((window.style & FCF_MINBUTTON) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void QtDialogWindow::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text && topLevel_) {
        setWindowTitle(FromCp850(window.text));
    } else if (change == WindowChange::Position) {
        if (topLevel_) {
            PlaceOnScreen(window);
        } else {
            templateSize_ = QSize(window.cx, window.cy);
            PlaceAllControls();
        }
    }
}

void QtDialogWindow::PlaceOnScreen(const WindowSnapshot& window) {
    templateSize_ = QSize(window.cx, window.cy);
    const QSize client(window.cx, std::max(1, window.cy - titleBand_));
    // A window that can be sized may grow, never shrink below its template, so that no control
    // is ever out of reach.
    if ((window.style & FCF_SIZEBORDER) != 0) {
        setMinimumSize(client);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(client);
    }
    resize(client);
    const QScreen* on = screen();
    const QRect desktop = on != nullptr ? on->geometry() : QRect(0, 0, 1024, 768);
    // (x, y) is the frame's lower left corner, from the screen's lower left corner.
    move(desktop.left() + window.x, desktop.top() + desktop.height() - window.y - window.cy);
    PlaceAllControls();
}

QPoint QtDialogWindow::TemplateOrigin() const {
    if (topLevel_) {
        return QPoint(0, height());
    }
    const int left = std::max(0, (width() - templateSize_.width()) / 2);
    const int top = std::max(0, (height() - templateSize_.height()) / 2);
    return QPoint(left, top + templateSize_.height());
}

void QtDialogWindow::PlaceControl(QWidget& control, const WindowSnapshot& window) const {
    const QPoint origin = TemplateOrigin();
    QRect rect(origin.x() + window.x, origin.y() - window.y - window.cy, window.cx, window.cy);
    // A field whose template rectangle is lower than its text needs grows around its middle.
    if (const auto* view = dynamic_cast<const WindowViewWidget*>(&control)) {
        const int least = view->LeastHeight();
        if (least > rect.height()) {
            rect.adjust(0, -(least - rect.height()) / 2, 0, 0);
            rect.setHeight(least);
        }
    }
    control.setGeometry(rect);
}

void QtDialogWindow::PlaceAllControls() {
    for (const HWND child : SnapshotWindow(Handle()).children) {
        QWidget* control = Host().WidgetFor(child);
        if (control != nullptr && control->parentWidget() == this) {
            PlaceControl(*control, SnapshotWindow(child));
        }
    }
}

void QtDialogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceAllControls();
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const HWND dialog = Handle();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                Host().UserAction([dialog] { UserPressEnter(dialog); });
                return;
            }
            break;
        case Qt::Key_Escape:
            Host().UserAction([dialog] { UserPressEscape(dialog); });
            return;
        case Qt::Key_F1:
            // A page passes F1 on to the window it lies in, whose Help button asks the page on
            // top for its help. The focus stays where the user left it.
            if (topLevel_) {
                Host().UserAction([dialog] { UserAskHelp(dialog); });
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    // The program decides whether the window closes; it hides the window when it has ended.
    event->ignore();
    if (topLevel_) {
        const HWND dialog = Handle();
        Host().UserAction([dialog] { UserClose(dialog); });
    }
}

}  // namespace tollvane
