#include "platform/qt/window_stacking.h"

#include <QApplication>

namespace tollvane {

namespace {

// True when `window` is `ancestor` or lies (as a window) inside it.
bool IsWithin(const QWidget* window, const QWidget* ancestor) {
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

QWidget* ModalWindowBlocking(const QWidget& window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || IsWithin(&window, modal)) {
        return nullptr;
    }
    switch (modal->windowModality()) {
        case Qt::ApplicationModal:
            return modal;
        case Qt::WindowModal:
            // A window-modal box blocks the window that it stands over and the windows that
            // window lies in.
            return IsWithin(modal->parentWidget(), &window) ? modal : nullptr;
        default:
            return nullptr;
    }
}

void BringToFront(QWidget& window) {
    QWidget* front = ModalWindowBlocking(window);
    if (front == nullptr) {
        front = &window;
    }
    front->raise();
    front->activateWindow();
}

}  // namespace tollvane
