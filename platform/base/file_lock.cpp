#include "platform/base/file_lock.h"

#include <cerrno>

#include "platform/base/file_seam.h"

namespace tollvane {

FileIdentity IdentityOf(const struct stat& info) {
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
    if (!a.exists || !b.exists) {
        return a.exists == b.exists;
    }
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileIdentity CurrentIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return IdentityOf(info);
}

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
            identity_ = IdentityOf(locked);
            return LockOutcome::Locked;
        }
        SeamClose(fd);
    }
    return LockOutcome::Busy;
}

}  // namespace tollvane
