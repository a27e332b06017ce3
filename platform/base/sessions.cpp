/*
 * Finds a program and starts it as a detached process, or hands the start to an installed starter.
 * The start forks twice: the intermediate process opens a new session, forks the program and
 * exits, so the caller has only that short-lived child to wait for. Both processes report through
 * a pipe whose write end closes on exec, which lets the caller tell a running program from a
 * failed exec. The starter is shared between threads under a mutex; session numbers come from an
 * atomic counter.
 */
#include "platform/base/sessions.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/base/file_status.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/pm.h"

namespace tollvane {

namespace {

// Guards sessionStarter.
std::mutex starterMutex;
SessionStarter sessionStarter;
std::atomic<ULONG> lastSessionId{0};

// What the two forked processes tell the program through the report pipe.
struct Report {
    int kind;  // kProcessId or kStartError
    int value;
};
constexpr int kProcessId = 1;
constexpr int kStartError = 2;

// The regular file test matters because directories commonly carry the execute permission too.
bool IsRunnableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool NamesAPath(const std::string& program) {
    return DriveLetterOf(program).has_value() || program.find_first_of("\\/") != std::string::npos;
}

// Only async-signal-safe calls from here on: the program may have other threads.
void SendReport(int fd, int kind, int value) {
    Report report{kind, value};
    // A record this small goes into the pipe in one piece, so the reports of the two processes
    // cannot mix.
    ssize_t ignored = ::write(fd, &report, sizeof report);
    (void)ignored;
}

// Runs in the first forked child and never returns. errno is passed on right after the call that
// failed, before anything else can change it.
[[noreturn]] void RunDetached(int reportFd, const char* path, char* const* argv) {
    if (::setsid() < 0) {
        SendReport(reportFd, kStartError, errno);
        ::_exit(1);
    }
    pid_t program = ::fork();
    if (program < 0) {
        SendReport(reportFd, kStartError, errno);
        ::_exit(1);
    }
    if (program > 0) {
        SendReport(reportFd, kProcessId, static_cast<int>(program));
        ::_exit(0);  // the started program is handed to the system and never waited for
    }
    // A blocked signal mask and ignored signals survive exec, so the program would otherwise
    // inherit the caller's.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(path, argv);
    // Reached only when execv failed, as success replaces this process.
    SendReport(reportFd, kStartError, errno);
    ::_exit(127);
}

// ENOENT can also mean that the interpreter named by a script is missing, although the script
// itself was found.
APIRET ErrorForStart(int error) {
    switch (error) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

}  // namespace

void SetSessionStarter(SessionStarter starter) {
    std::lock_guard<std::mutex> lock(starterMutex);
    sessionStarter = std::move(starter);
}

std::optional<std::string> FindProgram(const std::string& program) {
    if (program.empty()) {
        return std::nullopt;
    }
    // A name with a drive or a separator never falls back to $PATH.
    if (NamesAPath(program)) {
        std::optional<std::string> host = ResolveHostPath(program);
        if (host && IsRunnableFile(*host)) {
            return host;
        }
        return std::nullopt;
    }
    const char* searchPath = std::getenv("PATH");
    std::string directories = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The bound is inclusive so that an empty last entry counts: for "/bin:" the second round
    // starts at 5, the size, and yields an empty directory. After the last entry start is size +
    // 1, which ends the loop.
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos) {
            end = directories.size();
        }
        std::string directory = directories.substr(start, end - start);
        // An empty entry in $PATH means the current directory.
        std::string candidate = (directory.empty() ? std::string(".") : directory) + "/" + program;
        if (IsRunnableFile(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

APIRET StartDetachedProgram(const std::string& program, const std::string& parameters,
                            PID* process) {
    std::optional<std::string> path = FindProgram(program);
    // FindProgram says only that nothing runnable was found; the steps below look again to choose
    // the error code.
    if (!path) {
        if (program.empty()) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (!NamesAPath(program)) {
            return ERROR_FILE_NOT_FOUND;
        }
        std::optional<std::string> host = ResolveHostPath(program);
        if (!host) {
            return ERROR_INVALID_DRIVE;
        }
        struct stat info {};
        if (::stat(host->c_str(), &info) != 0) {
            return ErrorForMissing(*host, errno);
        }
        return ERROR_ACCESS_DENIED;  // there, but not a program that may be run
    }

    // Everything the forked processes need is prepared before the fork.
    // A program found through the host drives is named by its host path, as host programs
    // expect of their first argument; a name found in $PATH keeps its bare name.
    std::string programName = NamesAPath(program) ? *path : program;
    // execv wants pointers to writable characters, hence the copies. argv points into both
    // strings, so neither may change or go away before the fork.
    std::string arguments = parameters;
    std::vector<char*> argv{programName.data()};
    if (!arguments.empty()) {
        argv.push_back(arguments.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close on exec is what lets the caller see the end of the pipe once the program runs; without
    // it the read below would last as long as the program.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    pid_t intermediate = ::fork();
    if (intermediate < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return ERROR_ACCESS_DENIED;
    }
    if (intermediate == 0) {
        ::close(pipeFds[0]);
        RunDetached(pipeFds[1], path->c_str(), argv.data());
    }
    ::close(pipeFds[1]);
    int status = 0;
    // Collects the intermediate process so that it does not stay as a zombie. It cannot block on
    // its report, which fits the empty pipe, so waiting before reading is harmless.
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }

    // The pipe closes when the program has been executed (close on exec) or has given up.
    int startError = 0;
    pid_t started = 0;
    Report report{};
    // The process id and a start error come from different processes and in either order, so
    // reading goes on to the end of the pipe.
    for (;;) {
        ssize_t got = ::read(pipeFds[0], &report, sizeof report);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != static_cast<ssize_t>(sizeof report)) {
            break;
        }
        if (report.kind == kProcessId) {
            started = report.value;
        } else if (report.kind == kStartError) {
            startError = report.value;
        }
    }
    ::close(pipeFds[0]);
    // The error is decisive: when execv fails, the process id has usually been reported as well.
    if (startError != 0 || started == 0) {
        return startError != 0 ? ErrorForStart(startError) : ERROR_ACCESS_DENIED;
    }
    if (process != nullptr) {
        *process = static_cast<PID>(started);
    }
    return NO_ERROR;
}

}  // namespace tollvane

APIRET DosStartSession(const STARTDATA* start, ULONG* sessionId, PID* process) {
    if (start == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The starter is copied under the lock and called without it, so it may itself call
    // SetSessionStarter without a deadlock.
    tollvane::SessionStarter starter;
    {
        std::lock_guard<std::mutex> lock(tollvane::starterMutex);
        starter = tollvane::sessionStarter;
    }
    // Stays 0 when a starter took the start, since a starter returns no process id.
    PID started = 0;
    APIRET result =
        starter ? starter(start->PgmName, start->PgmInputs)
                : tollvane::StartDetachedProgram(start->PgmName, start->PgmInputs, &started);
    // A failed start leaves both outputs untouched and uses up no session number; the first number
    // given out is 1.
    if (result == NO_ERROR) {
        if (sessionId != nullptr) {
            *sessionId = ++tollvane::lastSessionId;
        }
        if (process != nullptr) {
            *process = started;
        }
    }
    return result;
}
