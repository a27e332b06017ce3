#include "platform/qt/screenshot_hook.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "platform/qt/cp850_codec.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

// Should the window never report a frame (it was drawn before the watch began), the picture is
// taken after this long all the same.
constexpr int kLongestWaitMs = 3000;

// Runs `then` once, as soon as the watched window's first paint is done (or after the longest
// wait).
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, [this] { Fire(); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, this, [this] { Fire(); });
        }
        return false;
    }

  private:
    void Fire() {
        if (then_) {
            std::function<void()> then = std::move(then_);
            then_ = nullptr;
            then();
        }
    }
    std::function<void()> then_;
};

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
    // Once the window has been drawn: the page asked for is turned to, and once that is drawn
    // too (the events it caused are handled first), the picture is taken.
    new FirstPaint(window, [dialog, shown, file, tab, &host] {
        if (!tab.isEmpty()) {
            TurnToTab(dialog, tab, host);
        }
        QTimer::singleShot(0, shown.data(), [dialog, shown, file, &host] {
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
