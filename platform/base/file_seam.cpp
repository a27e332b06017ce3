#include "platform/base/file_seam.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/file_access.h"

namespace tollvane {

namespace {

constexpr std::chrono::milliseconds kDefaultLockWait{5000};

struct PlannedFailure {
    IoStep step;
    int nth;
    int error;
    bool happened;
};

struct PlannedAction {
    IoStep step;
    int nth;
    std::function<void()> action;
};

struct FailurePlan {
    std::vector<PlannedFailure> failures;
    std::vector<PlannedAction> actions;
    std::array<int, kIoStepKinds> counts{};
};

FailurePlan& Plan() {
    static FailurePlan plan;
    return plan;
}

std::chrono::milliseconds& LockWaitSetting() {
    static std::chrono::milliseconds wait = kDefaultLockWait;
    return wait;
}

std::string& Reason() {
    static std::string reason;
    return reason;
}

// Notes the reason of a failed call and passes its result on.
template <typename T>
T Failed(T result, const char* why = nullptr) {
    Reason() = why != nullptr ? why : std::strerror(errno);
    return result;
}

// Counts the call and tells whether it is one planned to fail; errno is then set.
bool FailsNow(IoStep step) {
    FailurePlan& plan = Plan();
    int count = ++plan.counts[static_cast<std::size_t>(step)];
    for (const PlannedAction& action : plan.actions) {
        if (action.step == step && action.nth == count) {
            action.action();
        }
    }
    for (PlannedFailure& failure : plan.failures) {
        if (!failure.happened && failure.step == step && failure.nth == count) {
            failure.happened = true;
            errno = failure.error;
            Reason() = std::strerror(errno);
            return true;
        }
    }
    return false;
}

// Refuses what is not an ordinary file, with its reason; errno EINVAL.
int NotOrdinary(const struct stat& info) {
    errno = EINVAL;
    return Failed(-1, S_ISDIR(info.st_mode) ? "a directory, not a file" : "not an ordinary file");
}

// Opens the ordinary file at `path` with `flags`. What the name stands for is looked at before
// it is opened, since opening a device (a watchdog, a tape) or a pipe already acts on it; the
// open does not block, and its result is looked at again, as the name may have been given to
// something else in between. The flag does not change the reads and writes of an ordinary file.
int OpenOrdinaryFile(const std::string& path, int flags, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0) {
        return Failed(-1);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotOrdinary(info);
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Failed(-1);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NotOrdinary(info);
    }
    return fd;
}

}  // namespace

int SeamOpenRead(const std::string& path) {
    struct stat info {};
    return SeamOpenRead(path, info);
}

int SeamOpenRead(const std::string& path, struct stat& info) {
    if (FailsNow(IoStep::OpenRead)) {
        return -1;
    }
    return OpenOrdinaryFile(path, O_RDONLY, info);
}

ssize_t SeamRead(int fd, char* buffer, std::size_t size) {
    if (FailsNow(IoStep::Read)) {
        return -1;
    }
    ssize_t count;
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count < 0 ? Failed(count) : count;
}

int SeamOpenWrite(const std::string& path, WriteOpen how) {
    if (FailsNow(IoStep::OpenWrite)) {
        return -1;
    }
    if (how == WriteOpen::Existing) {
        struct stat info {};
        return OpenOrdinaryFile(path, O_WRONLY, info);
    }
    // O_EXCL fails on any name that exists, a link (even one leading nowhere) included.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    return fd < 0 ? Failed(fd) : fd;
}

bool SeamWrite(int fd, std::string_view bytes) {
    if (FailsNow(IoStep::Write)) {
        return false;
    }
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(false);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SeamClose(int fd) {
    bool fails = FailsNow(IoStep::Close);
    int saved = errno;
    // A close that reports EINTR has still released the descriptor; it is never retried.
    bool closed = ::close(fd) == 0;
    if (fails) {
        errno = saved;
        return false;
    }
    return closed ? true : Failed(false);
}

bool SeamFsync(int fd) {
    if (FailsNow(IoStep::Fsync)) {
        return false;
    }
    return ::fsync(fd) == 0 ? true : Failed(false);
}

int SeamCreateNew(const std::string& path) {
    if (FailsNow(IoStep::CreateNew)) {
        return -1;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd < 0 ? Failed(fd) : fd;
}

bool SeamKeepAccess(int from, const struct stat& old, int to, std::string& note) {
    if (FailsNow(IoStep::Chmod)) {
        return false;
    }
    std::string why;
    if (!KeepAccess(from, old, to, note, why)) {
        Reason() = why;
        return false;
    }
    return true;
}

bool SeamRename(const std::string& from, const std::string& to) {
    if (FailsNow(IoStep::Rename)) {
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? true : Failed(false);
}

bool SeamSyncDir(const std::string& directory) {
    if (FailsNow(IoStep::SyncDir)) {
        return false;
    }
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Failed(false);
    }
    bool synced = ::fsync(fd) == 0;
    if (!synced) {
        Failed(false);
    }
    ::close(fd);
    return synced;
}

bool SeamRemove(const std::string& path) {
    if (FailsNow(IoStep::Remove)) {
        return false;
    }
    return ::unlink(path.c_str()) == 0 ? true : Failed(false);
}

bool WaitForLock(int fd, std::chrono::milliseconds wait) {
    // A lock of the open file itself (flock), which the system drops when the process ends,
    // however it ends; waiting is bounded, so that a writer that hangs cannot hold the others
    // for ever.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EBADF || errno == EINVAL) {
            // A file system that takes no such locks (some network file systems): the change
            // goes on without one, still refusing to replace a file that changed meanwhile.
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return Failed(false);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return Failed(false, "another program kept the file locked");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool SeamLock(int fd, std::chrono::milliseconds wait) {
    if (FailsNow(IoStep::Lock)) {
        return false;
    }
    return WaitForLock(fd, wait);
}

std::chrono::milliseconds LockWait() {
    return LockWaitSetting();
}

const std::string& SeamFailureReason() {
    return Reason();
}

void PlanSeamFailure(IoStep step, int nth, int error) {
    ClearSeamFailure();
    AddSeamFailure(step, nth, error);
}

void AddSeamFailure(IoStep step, int nth, int error) {
    Plan().failures.push_back({step, nth, error, false});
}

void AddSeamAction(IoStep step, int nth, std::function<void()> action) {
    Plan().actions.push_back({step, nth, std::move(action)});
}

void ClearSeamFailure() {
    Plan() = FailurePlan{};
}

int SeamCallCount(IoStep step) {
    return Plan().counts[static_cast<std::size_t>(step)];
}

bool SeamFailureHappened() {
    const FailurePlan& plan = Plan();
    for (const PlannedFailure& failure : plan.failures) {
        if (!failure.happened) {
            return false;
        }
    }
    return !plan.failures.empty();
}

void SetLockWait(std::chrono::milliseconds wait) {
    LockWaitSetting() = wait.count() < 0 ? kDefaultLockWait : wait;
}

}  // namespace tollvane
