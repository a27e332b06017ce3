#include "platform/base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/file_seam.h"

namespace tollvane {

namespace {

constexpr std::string_view kNewFilePrefix = "~TV";
constexpr std::string_view kNewFileExtension = ".TMP";
constexpr std::size_t kNewFileStem = 5;  // "~TV" and five characters: an 8.3 name

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that `path` finally names, every symbolic link on the way followed, so that the
// link itself stays in place and the file it leads to is replaced. Read link by link, not by
// making the path absolute, so that a relative path works however deep the directory lies.
std::string FinalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            break;
        }
        std::string target(link.data(), static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    return path;
}

bool IsNewFileName(std::string_view name) {
    if (name.size() != kNewFilePrefix.size() + kNewFileStem + kNewFileExtension.size() ||
        !EqualsIgnoringCase(name.substr(0, kNewFilePrefix.size()), kNewFilePrefix) ||
        !EqualsIgnoringCase(name.substr(name.size() - kNewFileExtension.size()),
                            kNewFileExtension)) {
        return false;
    }
    for (char c : name.substr(kNewFilePrefix.size(), kNewFileStem)) {
        if (!IsAsciiLetter(c) && (c < '0' || c > '9')) {
            return false;
        }
    }
    return true;
}

std::string NewFileName() {
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    static constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::string name(kNewFilePrefix);
    for (std::size_t i = 0; i < kNewFileStem; ++i) {
        name += kCharacters[pick(random)];
    }
    return name + std::string(kNewFileExtension);
}

bool NamesFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

struct NewFile {
    int fd = -1;
    std::string path;
};

// Creates and locks a new file in `directory`. The lock keeps other writers' housekeeping away
// from it; a file that such housekeeping removed before the lock was taken is given up and
// another is made.
std::optional<NewFile> CreateNewFile(const std::string& directory) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        NewFile file{-1, directory + "/" + NewFileName()};
        file.fd = SeamCreateNew(file.path);
        if (file.fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        if (!SeamLock(file.fd, LockWait())) {
            SeamClose(file.fd);
            SeamRemove(file.path);
            return std::nullopt;
        }
        if (NamesFile(file.path, file.fd)) {
            return file;
        }
        SeamClose(file.fd);
    }
    return std::nullopt;
}

ReplaceResult Failure(ReplaceOutcome outcome, std::string reason = SeamFailureReason()) {
    return {outcome, std::move(reason), {}};
}

}  // namespace

void RemoveAbandonedNewFiles(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsNewFileName(entry->d_name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : candidates) {
        const std::string path = directory + "/" + name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            info.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesFile(path, fd)) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
}

bool ReadToEnd(int fd, std::string& bytes) {
    // Room for the whole file at once, so that a large file is not copied again each time the
    // text outgrows its room; a file that grows meanwhile is still read to its end.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes.reserve(bytes.size() + static_cast<std::size_t>(info.st_size));
    }
    std::array<char, 65536> chunk;
    for (;;) {
        ssize_t count = SeamRead(fd, chunk.data(), chunk.size());
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = SeamOpenRead(path);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::string();
        }
        return std::nullopt;
    }
    std::string bytes;
    bool read = ReadToEnd(fd, bytes);
    SeamClose(fd);  // a file that was only read: closing it cannot lose anything
    if (!read) {
        return std::nullopt;
    }
    return bytes;
}

namespace {

bool OnFuse(const std::string& directory) {
    constexpr unsigned long kFuseMagic = 0x65735546;
    struct statfs info {};
    return ::statfs(directory.c_str(), &info) == 0 &&
           static_cast<unsigned long>(info.f_type) == kFuseMagic;
}

bool ForceFile(const std::string& path) {
    const int fd = SeamOpenRead(path);
    if (fd < 0) {
        return false;
    }
    const bool forced = SeamFsync(fd);
    SeamClose(fd);
    return forced;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, const FileStamp& expected,
                          const NewTextWriter& write) {
    const std::string target = FinalTarget(path);
    const std::string directory = DirectoryOf(target);

    // An existing file must be one that may be written, as when it is opened for writing in
    // place; its owner, group and permission bits go to the new file.
    struct stat old {};
    int probe = -1;  // open until its guards are given to the new file
    if (expected.exists) {
        probe = SeamOpenWrite(target, WriteOpen::Existing);
        if (probe < 0) {
            return Failure(ReplaceOutcome::CannotOpenForWriting);
        }
        if (::fstat(probe, &old) != 0 || !S_ISREG(old.st_mode)) {
            SeamClose(probe);  // nothing was written through it
            return Failure(ReplaceOutcome::CannotOpenForWriting, "not an ordinary file");
        }
    }
    auto closeProbe = [&probe] {
        if (probe >= 0) {
            SeamClose(probe);  // nothing was written through it
            probe = -1;
        }
    };

    RemoveAbandonedNewFiles(directory);
    std::optional<NewFile> created = CreateNewFile(directory);
    if (!created) {
        ReplaceResult failure = Failure(ReplaceOutcome::CannotOpenForWriting);
        closeProbe();
        return failure;
    }
    NewFile file = *created;
    auto discard = [&file](ReplaceResult result) {
        SeamClose(file.fd);
        SeamRemove(file.path);
        return result;
    };
    std::string note;
    if (expected.exists) {
        const bool given = SeamKeepAccess(probe, old, file.fd, note);
        ReplaceResult failure =
            given ? ReplaceResult{} : Failure(ReplaceOutcome::CannotOpenForWriting);
        closeProbe();
        if (!given) {
            return discard(failure);
        }
    }
    if (!write(file.fd)) {
        return discard(Failure(ReplaceOutcome::WriteFailed));
    }
    if (!SeamFsync(file.fd)) {
        return discard(Failure(ReplaceOutcome::WriteFailed));
    }
    // The file must still be the one that was read: another program may have put its own text
    // in its place meanwhile, and that text must not be lost.
    if (!Unchanged(StampAt(target), expected)) {
        return discard(Failure(ReplaceOutcome::WriteFailed,
                               "the file was changed by another program meanwhile"));
    }
    if (!SeamRename(file.path, target)) {
        return discard(Failure(ReplaceOutcome::WriteFailed));
    }
    // Closed only now, so that the new file stays locked (and so no left-over) until it stands
    // in the file's place. The text is already on the disk; a failure here is still reported.
    const bool closed = SeamClose(file.fd);
    if (!closed) {
        return Failure(ReplaceOutcome::WriteFailed);
    }
    // The rename itself must reach the disk too; the file is whole either way.
    if (!SeamSyncDir(directory)) {
        return Failure(ReplaceOutcome::WriteFailed);
    }
    // A FUSE file system is never asked to force a directory: the kernel answers that fsync
    // itself. There the file is forced once more after its rename, since the disk images'
    // drives (platform/images) force their whole file system, the rename with it, on any fsync.
    if (OnFuse(directory) && !ForceFile(target)) {
        return Failure(ReplaceOutcome::WriteFailed);
    }
    return {ReplaceOutcome::Replaced, {}, std::move(note)};
}

ReplaceResult CreateFileBytes(const std::string& path, std::string_view bytes) {
    const std::string directory = DirectoryOf(path);
    RemoveAbandonedNewFiles(directory);
    std::optional<NewFile> created = CreateNewFile(directory);
    if (!created) {
        return Failure(ReplaceOutcome::CannotOpenForWriting);
    }
    const NewFile file = *created;
    auto discard = [&file](ReplaceResult result) {
        SeamClose(file.fd);
        SeamRemove(file.path);
        return result;
    };
    if (!SeamWrite(file.fd, bytes) || !SeamFsync(file.fd)) {
        return discard(Failure(ReplaceOutcome::WriteFailed));
    }
    // link(2) makes the name only where nothing stands, a link leading nowhere included.
    if (::link(file.path.c_str(), path.c_str()) != 0) {
        return discard(Failure(ReplaceOutcome::WriteFailed, std::strerror(errno)));
    }
    SeamRemove(file.path);  // the text has its name now; a failure leaves a left-over only
    const bool closed = SeamClose(file.fd);
    if (!closed || !SeamSyncDir(directory)) {
        return Failure(ReplaceOutcome::WriteFailed);
    }
    return {};
}

ReplaceResult ReplaceFileBytes(const std::string& path, const FileStamp& expected,
                               std::string_view bytes) {
    return ReplaceFile(path, expected, [bytes](int fd) { return SeamWrite(fd, bytes); });
}

LeftoverOutcome RemoveLeftover(const std::string& path, std::chrono::milliseconds wait) {
    // Each round that finds another file at the name than the one it looked at starts again.
    for (int round = 0; round < 20; ++round) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? LeftoverOutcome::Gone : LeftoverOutcome::Failed;
        }
        if (S_ISREG(info.st_mode) && info.st_nlink == 0) {
            continue;  // looked at just as another writer removed it
        }
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) {
            return LeftoverOutcome::Refused;
        }
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                return LeftoverOutcome::Gone;
            }
            if (errno == ELOOP) {
                continue;  // a link took the name meanwhile: looked at again
            }
            return LeftoverOutcome::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev ||
            opened.st_ino != info.st_ino) {
            ::close(fd);
            continue;
        }
        // Another writer may be filling it right now: it is removed only once that one is done,
        // and only if the name still stands for it.
        LeftoverOutcome outcome = LeftoverOutcome::Failed;
        bool again = false;
        if (WaitForLock(fd, wait)) {
            if (!NamesFile(path, fd)) {
                again = true;
            } else if (SeamRemove(path)) {
                outcome = LeftoverOutcome::Gone;
            }
        }
        ::close(fd);
        if (!again) {
            return outcome;
        }
    }
    return LeftoverOutcome::Failed;
}

}  // namespace tollvane
