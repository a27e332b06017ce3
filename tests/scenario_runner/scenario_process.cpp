/*
 * Forks a child to play a scenario and turns what comes back into an Outcome. The child prepares
 * the sandbox, plays the commands and reports through a pipe. The parent collects that text until
 * end of file or the deadline, kills the child's process group on a timeout, and reaps the child.
 * Only then does it judge the report and the exit status together, so a crash after a good report
 * still counts as a failure.
 */
#include "tests/scenario_runner/scenario_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/scenario_runner/report_pipe.h"
#include "tests/scenario_runner/scenario_player.h"
#include "tests/scenario_runner/scenario_sandbox.h"

namespace scenario {

namespace {

[[noreturn]] void PlayHere(const Script& script, const std::string& root, int reportFd) {
    // The scenario's processes form a group of their own, so that a scenario that hangs can be
    // ended whole, the program's process included.
    ::setpgid(0, 0);
    SetReportDescriptor(reportFd);
    Sandbox sandbox(root);
    std::string error;
    if (!sandbox.Prepare(&error)) {
        ReportFailure(0, "the scenario's machine cannot be set up: " + error);
    }
    Player player(script, sandbox);
    player.Play();
    ReportOk();
    std::fflush(nullptr);
    // Static destructors and exit handlers still run here, after the good report, and the parent
    // checks the status they lead to. The locals above are not destroyed.
    std::exit(0);
}

std::string WithLine(int line, const std::string& message) {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    }
    return "status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Outcome PlayInOwnProcess(const Script& script, const std::string& root, int timeoutSeconds) {
    Outcome outcome;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    // Text still buffered at the fork would exist in both processes and be printed twice, since
    // the child flushes too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        outcome.failure = std::string("cannot start a process: ") + std::strerror(errno);
        return outcome;
    }
    if (child == 0) {
        ::close(fds[0]);
        PlayHere(script, root, fds[1]);
    }
    ::setpgid(child, child);  // as the child does itself: whichever comes first
    ::close(fds[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::string said;
    bool timedOut = false;
    for (;;) {
        // Measured anew each round, so that steady reports cannot stretch the limit: with 10
        // seconds allowed and data after 3, the next wait is at most 7000 ms. Stopping at zero
        // also keeps a negative timeout, which means waiting forever, away from poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // every process of the scenario has finished writing
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    if (timedOut) {
        ::kill(-child, SIGKILL);  // the group that the scenario process leads, and only it
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    Report report;
    ReadReportLines(said, &report);
    // A failure already reported says more than the timeout, so it wins even if some process
    // lingered until the deadline. A good report does not excuse a hang.
    if (timedOut && !(report.finished && !report.ok)) {
        outcome.failure = WithLine(report.line, "no end within " + std::to_string(timeoutSeconds) +
                                                    " s: the program hangs or waits for what the "
                                                    "scenario does not give");
        return outcome;
    }
    if (report.finished && !report.ok) {
        outcome.failure = WithLine(report.line, report.message);
        return outcome;
    }
    // Without a final report the child died midway, so its wait status is the only explanation
    // left.
    if (!report.finished) {
        outcome.failure = WithLine(report.line, "the scenario's process ended with " +
                                                    DescribeStatus(status) + " before its end");
        return outcome;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.failure =
            WithLine(report.line,
                     "every command passed, but the scenario's process "
                     "ended with " +
                         DescribeStatus(status) + " (see the report on standard error)");
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace scenario
