/*
 * Runs a long opening on a worker thread while a local event loop keeps a progress dialog
 * responsive. The two threads share the step text under a mutex and the done and cancel flags as
 * atomics; the dialog is touched from the calling thread alone. A 50 ms timer carries the worker's
 * news to the dialog and ends the loop once the worker is done.
 */
#include "platform/qt/open_progress.h"

#include <signal.h>

#include <mutex>
#include <thread>

#include <QEventLoop>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

namespace tollvane {
namespace {

// Set by SIGTERM, SIGINT and SIGHUP while the window shows: they cancel as Cancel does.
std::atomic<bool> endingSignal{false};

void NoteEndingSignal(int) {
    // A signal handler may not call Qt, so it just sets a flag that the timer reads.
    endingSignal = true;
}

// The three signals go to NoteEndingSignal while one lives, and back to what they did before.
class CancelOnSignals {
  public:
    CancelOnSignals() {
        struct sigaction action {};
        action.sa_handler = NoteEndingSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < 3; ++i) {
            // Saves the earlier action in the slot of the same index, from which the destructor
            // restores it.
            sigaction(kSignals[i], &action, &previous_[i]);
        }
    }
    ~CancelOnSignals() {
        for (std::size_t i = 0; i < 3; ++i) {
            sigaction(kSignals[i], &previous_[i], nullptr);
        }
    }
    CancelOnSignals(const CancelOnSignals&) = delete;
    CancelOnSignals& operator=(const CancelOnSignals&) = delete;

  private:
    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous_[3]{};
};

}  // namespace

bool OpenWithProgressWindow(
    const std::function<bool(const std::function<void(const std::string&)>& step)>& open,
    std::atomic<bool>& cancel) {
    std::mutex mutex;
    std::string step = "Opening disk image\u2026";
    std::atomic<bool> done{false};
    bool opened = false;

    QProgressDialog window;
    window.setWindowTitle("Tollvane");
    window.setLabelText(QString::fromStdString(step));
    window.setCancelButtonText("Cancel");
    window.setRange(0, 0);  // a start whose length nobody knows: the bar only moves
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumWidth(460);
    QObject::connect(&window, &QProgressDialog::canceled, [&] {
        cancel = true;
        window.setLabelText("Cancelling\u2026");
        window.setCancelButtonText(QString());
    });

    const CancelOnSignals ending;
    std::thread worker([&] {
        opened = open([&](const std::string& now) {
            // Runs on the worker, so it stores the text for the timer to show instead of touching
            // the dialog.
            std::lock_guard lock(mutex);
            step = now;
        });
        // Set last, after the result is stored; an opening that ignores the cancel flag keeps the
        // loop running until it returns.
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) {
            loop.quit();
            return;
        }
        if (endingSignal && !cancel) {
            window.cancel();
        }
        // After a cancel, a late step must not overwrite the cancelling label.
        if (!cancel) {
            std::lock_guard lock(mutex);
            window.setLabelText(QString::fromStdString(step));
        }
    });
    poll.start(50);
    window.show();
    loop.exec();
    // The worker uses this function's locals by reference, so it must end before they go; the join
    // also makes its result visible here.
    worker.join();
    window.hide();
    return opened;
}

}  // namespace tollvane
