#include "platform/qt/screenshot_hook.h"

#include <cstdio>
#include <cstdlib>

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "platform/qt/cp850_codec.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

constexpr int kTurnDelayMs = 600;
constexpr int kGrabDelayMs = 600;

// The first notebook among the dialog's controls.
HWND FindNotebook(HWND dialog) {
    for (const HWND child : SnapshotWindow(dialog).children) {
        const WindowSnapshot control = SnapshotWindow(child);
        if (control.kind == WindowKind::Control && control.control == ControlKind::Notebook) {
            return child;
        }
    }
    return NULLHANDLE;
}

void TurnToTab(HWND dialog, const QString& tabText, ControlHost& host) {
    const HWND notebook = FindNotebook(dialog);
    for (const NotebookPageView& page : SnapshotWindow(notebook).pages) {
        if (FromCp850(page.tabText).compare(tabText, Qt::CaseInsensitive) == 0) {
            const ULONG pageId = page.pageId;
            host.UserAction([notebook, pageId] { UserTurnToPage(notebook, pageId); });
            return;
        }
    }
    std::fprintf(stderr, "tollvane: no page \"%s\" to show in the screenshot\n",
                 tabText.toLocal8Bit().constData());
}

}  // namespace

bool ScheduleScreenshot(HWND dialog, QWidget& window, ControlHost& host) {
    const char* path = std::getenv("TOLLVANE_SCREENSHOT");
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const QString file = QString::fromLocal8Bit(path);
    const char* page = std::getenv("TOLLVANE_SCREENSHOT_PAGE");
    const QString tab = page != nullptr ? QString::fromLocal8Bit(page) : QString();
    QPointer<QWidget> shown(&window);
    QTimer::singleShot(kTurnDelayMs, &window, [dialog, shown, file, tab, &host] {
        if (!tab.isEmpty()) {
            TurnToTab(dialog, tab, host);
        }
        QTimer::singleShot(kGrabDelayMs, shown.data(), [dialog, shown, file, &host] {
            if (shown == nullptr) {
                return;
            }
            if (!shown->grab().save(file, "PNG")) {
                std::fprintf(stderr, "tollvane: cannot save the screenshot to %s\n",
                             file.toLocal8Bit().constData());
            }
            host.UserAction([dialog] { UserClose(dialog); });
        });
    });
    return true;
}

}  // namespace tollvane
