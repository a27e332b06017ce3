/*
 * Turns a termination signal into a call of EndTheProgram on the display. OnSignal writes one byte
 * into a non-blocking pipe, a QSocketNotifier sees it in the event loop, and its slot empties the
 * pipe and calls the display. StopEndingOnSignals takes the handlers and the notifier away; the
 * pipe stays open for reuse.
 */
#include "platform/qt/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <QSocketNotifier>

#include "platform/qt/qt_display.h"

namespace tollvane {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte into this pipe: the rest happens on the program's thread.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalled = 0;

void DefaultActions() {
    for (const int number : kSignals) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
}

void OnSignal(int number) {
    if (signalled != 0) {
        // Asked twice: end now, as the signal would have without a handler.
        DefaultActions();
        // The signal is blocked while its own handler runs, so it ends the process when this
        // handler returns.
        raise(number);
        return;
    }
    signalled = 1;
    const char byte = static_cast<char>(number);
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    (void)!write(signalPipe[1], &byte, 1);
    errno = saved;
}

QSocketNotifier*& Notifier() {
    static QSocketNotifier* notifier = nullptr;
    return notifier;
}

}  // namespace

void EndOnSignals(QtDisplay& display) {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    signalled = 0;
    delete Notifier();
    Notifier() = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    // The slot holds a reference, so the display must live until StopEndingOnSignals.
    QObject::connect(Notifier(), &QSocketNotifier::activated, Notifier(), [&display] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        display.EndTheProgram();
    });
    for (const int number : kSignals) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
    }
}

void StopEndingOnSignals() {
    DefaultActions();
    delete Notifier();
    Notifier() = nullptr;
}

}  // namespace tollvane
