#pragma once
// A fresh window system shown on a fresh desktop display for every test: dialogs from template
// texts written in the test, a dialog procedure that records what it receives, and ways to act
// on the widgets as the user does.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/qt/qt_display.h"
#include "platform/windows/dialog_template.h"
#include "platform/windows/template_registry.h"
#include "platform/windows/window_view.h"

// The desktop's way into its shortcuts for a key press that tests make; the desktop exports it
// for the tests of its own widgets.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* receiver, ulong timestamp, int key,
                                               Qt::KeyboardModifiers modifiers, const QString& text,
                                               bool autorepeat, ushort count);

// Failures show texts as texts, sizes and places as numbers.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << "x" << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}

namespace tollvane::qt_test {

struct Received {
    HWND window;
    ULONG message;
    MPARAM mp1;
    MPARAM mp2;
};

inline std::vector<Received>& Inbox() {
    static std::vector<Received> inbox;
    return inbox;
}

// What the recording procedure does after it recorded a message: by default, a command ends
// the dialog with the command's id (as a dialog's OK and Cancel do), and the rest goes to the
// default dialog procedure.
inline std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>& Reaction() {
    static std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> reaction;
    return reaction;
}

// A key pressed while `focus` has the keyboard focus, delivered as the desktop delivers it:
// first to the shortcuts of the active window, then, unless one took it, as a key press to the
// focus widget.
inline void PressKey(QWidget* focus, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    if (qt_sendShortcutOverrideEvent(focus, 0, key, modifiers, text, false, 1)) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(focus, &release);
}

// Alt and a letter (A to Z), as the desktop gives them: the key, and the letter as its text.
inline void PressAlt(QWidget* focus, char letter) {
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    PressKey(focus, Qt::Key_A + (upper - 'A'), Qt::AltModifier,
             QString(QChar(std::tolower(static_cast<unsigned char>(letter)))));
}

// Shows a top-level window as the active one and lets the desktop's activation arrive.
inline void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

inline MRESULT RecordingProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    Inbox().push_back(Received{window, message, mp1, mp2});
    if (Reaction()) {
        return Reaction()(window, message, mp1, mp2);
    }
    if (message == WM_COMMAND) {
        WinDismissDlg(window, SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

// The messages of one kind that `window` received, in order.
inline std::vector<Received> ReceivedOf(HWND window, ULONG message) {
    std::vector<Received> found;
    for (const Received& r : Inbox()) {
        if (r.window == window && r.message == message) {
            found.push_back(r);
        }
    }
    return found;
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        ClearTestTemplates();
        Inbox().clear();
        Reaction() = nullptr;
        display_ = std::make_unique<QtDisplay>();
        SetDisplay(display_.get());
    }

    void TearDown() override {
        // A test's reaction may refer to the test's own variables, which are gone by now.
        Reaction() = nullptr;
        for (const HWND dialog : TopLevelDialogs()) {
            WinDestroyWindow(dialog);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDisplay(nullptr);
        display_.reset();
        ResetWindowSystem();
        ClearTestTemplates();
    }

    QtDisplay& Display() { return *display_; }

    // Registers the template written in `text` and loads it as a top-level dialog.
    HWND Load(const std::string& text, PFNWP procedure = RecordingProcedure) {
        const ULONG id = Register(text);
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, id, nullptr);
    }

    static ULONG Register(const std::string& text) {
        std::string error;
        const std::optional<DialogTemplate> parsed = ParseDialogTemplate(text, &error);
        EXPECT_TRUE(parsed.has_value()) << error;
        if (!parsed) {
            return 0;
        }
        RegisterTestTemplate(*parsed);
        return parsed->id;
    }

    template <class W>
    W* WidgetOf(HWND dialog, ULONG id) {
        return dynamic_cast<W*>(display_->WidgetFor(WinWindowFromID(dialog, id)));
    }

    // Runs `dialog` modally while `user` acts on it from the event loop; the dialog's result.
    ULONG RunWhile(HWND dialog, std::function<void()> user) {
        QTimer::singleShot(0, [user = std::move(user)] { user(); });
        // A dialog that the user's actions did not end would wait for ever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [dialog] {
            ADD_FAILURE() << "the dialog did not end";
            WinDismissDlg(dialog, DID_ERROR);
        });
        watchdog.start(5000);
        return WinProcessDlg(dialog);
    }

  private:
    std::unique_ptr<QtDisplay> display_;
};

}  // namespace tollvane::qt_test
