#include "platform/qt/first_frame.h"

#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tollvane {

namespace {

// Watches for the first paint of a window that shows; once that paint is done, says so and
// closes the window.
class FirstFrameWatch : public QObject {
  public:
    explicit FirstFrameWatch(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (seen_ || event->type() != QEvent::Paint) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || !widget->isWindow() || !widget->isVisible()) {
            return false;
        }
        seen_ = true;
        QPointer<QWidget> window(widget);
        QTimer::singleShot(0, this, [window] {
            std::fputs("first frame\n", stdout);
            std::fflush(stdout);
            if (window != nullptr) {
                window->close();
            }
        });
        return false;
    }

  private:
    bool seen_ = false;
};

}  // namespace

void EndAfterFirstFrame(QApplication& application) {
    application.installEventFilter(new FirstFrameWatch(&application));
}

}  // namespace tollvane
