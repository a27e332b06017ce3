#include "platform/images/appliance_start.h"

#include <guestfs.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace tollvane {
namespace {

// The QEMU processes that this process started: the appliance of a start in progress.
std::vector<pid_t> OwnQemu() {
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(it->path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the command may hold blanks, so it is read up to its ")".
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        const std::string command = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (parent == self && command.rfind("qemu", 0) == 0) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

enum class Ended { Started, Failed, TimedOut, Cancelled };

// One try: launches `g`, watched by a thread that stops it at the timeout or a Cancel.
Ended Launch(guestfs_h* g, const ImageOpenOptions& options, std::string* error) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    Ended stopped = Ended::Failed;
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        // The time runs from QEMU's start: the library may first build its appliance, which
        // takes as long as it takes.
        std::optional<std::chrono::steady_clock::time_point> deadline;
        while (!done) {
            const std::vector<pid_t> qemu = OwnQemu();
            if (!deadline && !qemu.empty()) {
                deadline = std::chrono::steady_clock::now() + options.timeout;
            }
            if (options.cancel != nullptr && options.cancel->load()) {
                stopped = Ended::Cancelled;
            } else if (deadline && std::chrono::steady_clock::now() >= *deadline) {
                stopped = Ended::TimedOut;
            }
            if (stopped != Ended::Failed) {
                // Killed again until the launch has given up: QEMU may not have been started
                // yet at the first kill.
                for (const pid_t pid : qemu) {
                    ::kill(pid, SIGKILL);
                }
            }
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    });
    const int launched = guestfs_launch(g);
    const char* reason = guestfs_last_error(g);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    watch.join();
    if (launched == 0 && stopped == Ended::Failed) {
        return Ended::Started;
    }
    if (stopped != Ended::Failed) {
        return stopped;
    }
    *error = reason != nullptr ? reason : "the appliance could not be started";
    return Ended::Failed;
}

// Keeps what QEMU and the appliance said while starting: QEMU tells a lock that another
// program holds there, not in the library's error.
void KeepLog(guestfs_h*, void* opaque, std::uint64_t, int, int, const char* buffer,
             std::size_t size, const std::uint64_t*, std::size_t) {
    auto* log = static_cast<std::string*>(opaque);
    if (log->size() < 65536) {
        log->append(buffer, size);
    }
}

guestfs_h* NewHandle(const std::string& image, const std::string& format, bool readOnly, bool tcg,
                     std::string* log, int* logEvent, std::string* error) {
    guestfs_h* g = guestfs_create();
    if (g == nullptr) {
        *error = "the library could not make a handle";
        return nullptr;
    }
    // Only for the start: StartAppliance removes it once the appliance runs.
    *logEvent = guestfs_set_event_callback(g, KeepLog, GUESTFS_EVENT_APPLIANCE, 0, log);
    // The errors are told by the caller, in its own words.
    guestfs_set_error_handler(g, nullptr, nullptr);
    if (tcg) {
        // As LIBGUESTFS_BACKEND_SETTINGS=force_tcg gives it: a setting without a value.
        char forceTcg[] = "force_tcg";
        char* settings[] = {forceTcg, nullptr};
        guestfs_set_backend_settings(g, settings);
    }
    if (guestfs_add_drive_opts(g, image.c_str(), GUESTFS_ADD_DRIVE_OPTS_FORMAT, format.c_str(),
                               GUESTFS_ADD_DRIVE_OPTS_READONLY, readOnly ? 1 : 0, -1) != 0) {
        *error = guestfs_last_error(g) != nullptr ? guestfs_last_error(g) : "cannot add it";
        guestfs_close(g);
        return nullptr;
    }
    return g;
}

// QEMU's words when another program holds the image's lock.
bool IsLockFailure(const std::string& reason) {
    return reason.find("Failed to get") != std::string::npos &&
           reason.find("lock") != std::string::npos;
}

std::string Seconds(std::chrono::seconds timeout) {
    return std::to_string(timeout.count()) + " s";
}

}  // namespace

guestfs_h* StartAppliance(const std::string& image, const std::string& format,
                          const ImageOpenOptions& options, std::string* error) {
    auto tell = [&](const std::string& step) {
        if (options.progress) {
            options.progress(step);
        }
    };
    for (const bool tcg : {false, true}) {
        std::string log;
        int logEvent = -1;
        guestfs_h* g = NewHandle(image, format, options.readOnly, tcg, &log, &logEvent, error);
        if (g == nullptr) {
            return nullptr;
        }
        tell(tcg ? "The appliance did not start within " + Seconds(options.timeout) +
                       ": starting it again without KVM (TCG)"
                 : "Starting the appliance");
        // TCG emulates the processor and starts the appliance several times more slowly: its
        // try has three times the time.
        ImageOpenOptions attempt = options;
        attempt.timeout = tcg ? 3 * options.timeout : options.timeout;
        std::string reason;
        const Ended ended = Launch(g, attempt, &reason);
        if (ended == Ended::Started) {
            guestfs_delete_event_callback(g, logEvent);
            return g;
        }
        guestfs_close(g);
        switch (ended) {
            case Ended::Cancelled:
                *error = "the opening of " + image + " was cancelled";
                return nullptr;
            case Ended::Failed:
                *error = IsLockFailure(reason + log)
                             ? ImageInUseMessage(image)
                             : "the library's appliance did not start: " + reason +
                                   " (LIBGUESTFS_DEBUG=1 shows the "
                                   "appliance's own log)";
                return nullptr;
            default:
                break;
        }
    }
    *error = "the library's appliance did not start for " + image + ": tried with KVM for " +
             Seconds(options.timeout) + ", then with TCG (force_tcg) for " +
             Seconds(3 * options.timeout) + "; LIBGUESTFS_DEBUG=1 shows the appliance's own log";
    return nullptr;
}

}  // namespace tollvane
