#include "platform/base/file_lock.h"

#include <cerrno>

#include "platform/base/file_seam.h"

namespace tollvane {

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (fd_ >= 0) {
        SeamClose(fd_);  // the file was only read: closing it cannot lose anything
        fd_ = -1;
    }
}

LockOutcome FileLock::Take(const std::string& path) {
    Release();
    // Each round that finds the file replaced under its lock starts again on the new file; a
    // file that is replaced more often than it can be locked is left as busy.
    for (int round = 0; round < 100; ++round) {
        int fd = SeamOpenRead(path);
        if (fd < 0) {
            return errno == ENOENT ? LockOutcome::Missing : LockOutcome::CannotOpen;
        }
        if (!SeamLock(fd, LockWait())) {
            const bool busy = errno == EWOULDBLOCK;
            SeamClose(fd);
            return busy ? LockOutcome::Busy : LockOutcome::CannotOpen;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fd_ = fd;
            stamp_ = StampOf(locked);
            return LockOutcome::Locked;
        }
        SeamClose(fd);
    }
    return LockOutcome::Busy;
}

}  // namespace tollvane
