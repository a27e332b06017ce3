#include "engine/atomic_replace.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "engine/file_seam.h"

namespace tollvane::engine {

namespace {

// The file that `hostPath` finally names, every symbolic link on the way followed, so that the
// link itself stays in place and the file it leads to is replaced.
std::string FinalTarget(const std::string& hostPath) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(hostPath.c_str(), nullptr),
                                                     &std::free);
    return real ? std::string(real.get()) : hostPath;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the file, made unique by the system: ".CONFIG.SYS.a1B2c3".
std::string NewFileTemplate(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kLongestBase = 200;  // leaves room for the rest within a name's limit
    return DirectoryOf(path) + "/." + base.substr(0, kLongestBase) + ".XXXXXX";
}

}  // namespace

ReplaceOutcome ReplaceFileText(const std::string& hostPath, const TextLines& text) {
    std::string target = FinalTarget(hostPath);

    // The file must be one that may be written, as when it is opened for writing in place; its
    // owner and permission bits go to the new file.
    int probe = SeamOpenWrite(target, false);
    if (probe < 0) {
        return ReplaceOutcome::CannotOpenForWriting;
    }
    struct stat info {};
    bool regular = ::fstat(probe, &info) == 0 && S_ISREG(info.st_mode);
    SeamClose(probe);  // nothing was written through it
    if (!regular) {
        return ReplaceOutcome::CannotOpenForWriting;
    }

    std::string newPath = NewFileTemplate(target);
    int fd = SeamCreateNew(newPath);
    if (fd < 0) {
        return ReplaceOutcome::CannotOpenForWriting;
    }
    auto discard = [&newPath](ReplaceOutcome outcome) {
        SeamRemove(newPath);
        return outcome;
    };
    if (!SeamChmod(fd, info.st_mode & 07777, info.st_uid, info.st_gid)) {
        SeamClose(fd);
        return discard(ReplaceOutcome::CannotOpenForWriting);
    }

    LineWriter writer(fd);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (!writer.WriteLine(text.lines[i], text.EndedAt(i))) {
            SeamClose(fd);
            return discard(ReplaceOutcome::WriteFailed);
        }
    }
    if (!SeamFsync(fd)) {
        SeamClose(fd);
        return discard(ReplaceOutcome::WriteFailed);
    }
    if (!SeamClose(fd)) {
        return discard(ReplaceOutcome::WriteFailed);
    }
    if (!SeamRename(newPath, target)) {
        return discard(ReplaceOutcome::WriteFailed);
    }
    if (!SeamSyncDir(DirectoryOf(target))) {
        return ReplaceOutcome::WriteFailed;
    }
    return ReplaceOutcome::Replaced;
}

}  // namespace tollvane::engine
