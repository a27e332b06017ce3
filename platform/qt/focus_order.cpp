#include "platform/qt/focus_order.h"

#include <QWidget>

#include "platform/windows/window_view.h"

namespace tollvane {

HWND FirstTabStop(HWND dialog, ControlHost& host) {
    for (const HWND child : SnapshotWindow(dialog).children) {
        const WindowSnapshot control = SnapshotWindow(child);
        if (control.kind != WindowKind::Control || !control.visible || !control.enabled) {
            continue;
        }
        // The widget knows the stops: a radio group has one, at its checked button.
        const QWidget* widget = host.WidgetFor(child);
        if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            return child;
        }
    }
    return NULLHANDLE;
}

}  // namespace tollvane
