/*
 * Nearly every Seam function first counts its call in one plan shared by the whole process and, if
 * that call is planned to fail, reports failure with the planned errno instead of making the
 * system call. Closing differs: the descriptor is released even then. The functions at the end set
 * up, clear and query the plan. Clearing also restarts the counts, so the position of a planned
 * call is counted from the last clear.
 */
#include "engine/file_seam.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tollvane::engine {

namespace {

struct PlannedFailure {
    IoStep step;
    // Counted from 1, since the count is raised before it is compared; 0 matches no call.
    int nth;
    int error;
    bool happened;
};

struct FailurePlan {
    std::vector<PlannedFailure> failures;
    std::array<int, kIoStepKinds> counts{};
};

FailurePlan& Plan() {
    static FailurePlan plan;
    return plan;
}

// Counts the call and tells whether it is one planned to fail; errno is then set.
bool FailsNow(IoStep step) {
    FailurePlan& plan = Plan();
    // Calls count even with nothing planned. With Write planned to fail at 1 and 3, three writes
    // fail, pass and fail.
    int count = ++plan.counts[static_cast<std::size_t>(step)];
    for (PlannedFailure& failure : plan.failures) {
        // The match is by equality: a failure added after its count has gone by stays pending
        // until the plan is cleared.
        if (!failure.happened && failure.step == step && failure.nth == count) {
            failure.happened = true;
            errno = failure.error;
            return true;
        }
    }
    return false;
}

}  // namespace

int SeamOpenRead(const std::string& path) {
    if (FailsNow(IoStep::OpenRead)) {
        return -1;
    }
    // Not blocking, so that a pipe cannot hold the program at its opening.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    // A directory can be opened for reading, so the type is tested on the open descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno; a failed fstat is reported as EINVAL too.
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ssize_t SeamRead(int fd, char* buffer, std::size_t size) {
    if (FailsNow(IoStep::Read)) {
        return -1;
    }
    ssize_t count;
    // Only an interrupted read is repeated. A short count goes back to the caller, who reads on
    // until 0 marks the end.
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

int SeamOpenWrite(const std::string& path, bool createOrEmpty) {
    if (FailsNow(IoStep::OpenWrite)) {
        return -1;
    }
    int flags = O_WRONLY | O_CLOEXEC;
    // Without createOrEmpty the file must already exist, and its old bytes stay until they are
    // overwritten from the start.
    if (createOrEmpty) {
        flags |= O_CREAT | O_TRUNC;
    } else {
        flags |= O_NONBLOCK;  // never wait on a pipe that is not a file
    }
    return ::open(path.c_str(), flags, 0666);
}

bool SeamWrite(int fd, std::string_view bytes) {
    if (FailsNow(IoStep::Write)) {
        return false;
    }
    // One write may take only part: 4 of 10 bytes leaves 6 for the next round. A failure can
    // therefore leave a first part written.
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SeamClose(int fd) {
    bool fails = FailsNow(IoStep::Close);
    // Keeps the planned error, which the real close below could overwrite.
    int saved = errno;
    // A close that reports EINTR has still released the descriptor; it is never retried.
    bool closed = ::close(fd) == 0;
    if (fails) {
        errno = saved;
        return false;
    }
    return closed;
}

bool SeamFsync(int fd) {
    if (FailsNow(IoStep::Fsync)) {
        return false;
    }
    return ::fsync(fd) == 0;
}

int SeamCreateNew(std::string& pathTemplate) {
    if (FailsNow(IoStep::CreateNew)) {
        return -1;
    }
    // mkostemp writes the chosen name into its argument, so it gets a terminated copy; the
    // caller's template changes only on success.
    std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        pathTemplate.assign(name.data());
    }
    return fd;
}

// An owner change refused with EPERM is passed over and the mode is still set; another error
// returns before the mode is touched.
bool SeamChmod(int fd, mode_t mode, uid_t owner, gid_t group) {
    if (FailsNow(IoStep::Chmod)) {
        return false;
    }
    // The owner first: changing it may clear the set-id bits, which the mode then restores.
    if (::fchown(fd, owner, group) != 0 && errno != EPERM) {
        return false;
    }
    return ::fchmod(fd, mode) == 0;
}

bool SeamRename(const std::string& from, const std::string& to) {
    if (FailsNow(IoStep::Rename)) {
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SeamSyncDir(const std::string& directory) {
    if (FailsNow(IoStep::SyncDir)) {
        return false;
    }
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Syncing the directory makes a rename or removal in it durable; syncing the file alone does
    // not cover its name.
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool SeamRemove(const std::string& path) {
    if (FailsNow(IoStep::Remove)) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

void PlanSeamFailure(IoStep step, int nth, int error) {
    ClearSeamFailure();
    AddSeamFailure(step, nth, error);
}

void AddSeamFailure(IoStep step, int nth, int error) {
    Plan().failures.push_back({step, nth, error, false});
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
    // An empty plan answers false, so true means that something was planned and all of it
    // happened.
    return !plan.failures.empty();
}

}  // namespace tollvane::engine
