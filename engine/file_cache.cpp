#include "engine/file_cache.h"

#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/base/file_seam.h"

namespace tollvane::engine {

namespace {

// How long after its last modification a file must have been read for its times to show any
// later change: the file system's clock advances in ticks of a few milliseconds. File systems
// that keep whole seconds only (FAT keeps even seconds, HPFS whole ones) need longer.
constexpr long long kSettledNanoseconds = 50'000'000;
constexpr long long kSettledOnCoarseTimes = 2'500'000'000;
// CONFIG.SYS and AUTOEXEC.BAT, with room to spare; the oldest goes first.
constexpr std::size_t kMostKept = 4;

struct Kept {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    std::shared_ptr<const FileText> text;
};

// The status of the file that the engine put in place last, while no text of it is kept.
struct OwnReplace {
    bool noted = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

OwnReplace& LastOwnReplace() {
    static OwnReplace own;
    return own;
}

std::vector<Kept>& Texts() {
    static std::vector<Kept> texts;
    return texts;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Whether a file of this status, read from `readStart` on, would show any later change in its
// times: a change within the tick of its last one would not.
bool Settled(const struct stat& info, const timespec& readStart) {
    const long long latest = std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim));
    const bool coarse = info.st_mtim.tv_nsec == 0 && info.st_ctim.tv_nsec == 0;
    return Nanoseconds(readStart) - latest > (coarse ? kSettledOnCoarseTimes : kSettledNanoseconds);
}

}  // namespace

timespec ReadStart() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

std::shared_ptr<const FileText> KeptText(const struct stat& info) {
    for (const Kept& kept : Texts()) {
        if (kept.device == info.st_dev && kept.inode == info.st_ino && kept.size == info.st_size &&
            SameTime(kept.modified, info.st_mtim) && SameTime(kept.changed, info.st_ctim)) {
            return kept.text;
        }
    }
    return nullptr;
}

void KeepText(const struct stat& info, const timespec& readStart,
              std::shared_ptr<const FileText> text) {
    ForgetText(info.st_dev, info.st_ino);
    OwnReplace& own = LastOwnReplace();
    const bool ours = own.noted && own.device == info.st_dev && own.inode == info.st_ino &&
                      own.size == info.st_size && SameTime(own.modified, info.st_mtim) &&
                      SameTime(own.changed, info.st_ctim);
    if (ours) {
        own.noted = false;  // its first text is the one kept
    }
    if (!S_ISREG(info.st_mode) || !(ours || Settled(info, readStart))) {
        return;
    }
    std::vector<Kept>& texts = Texts();
    if (texts.size() >= kMostKept) {
        texts.erase(texts.begin());
    }
    texts.push_back(
        {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, std::move(text)});
}

std::shared_ptr<const FileText> WholeTextAt(const std::string& path) {
    const std::string host = HostPathOf(path);
    if (host.empty()) {
        return nullptr;
    }
    const int fd = SeamOpenRead(host);
    if (fd < 0) {
        return nullptr;
    }
    std::shared_ptr<const FileText> text = ReadWholeText(fd);
    // Closing a file that was only read cannot lose anything; its result does not matter.
    SeamClose(fd);
    return text;
}

void NoteOwnReplace(const struct stat& info) {
    LastOwnReplace() = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

void ForgetText(dev_t device, ino_t inode) {
    std::erase_if(Texts(), [device, inode](const Kept& kept) {
        return kept.device == device && kept.inode == inode;
    });
}

void ForgetAllTexts() {
    Texts().clear();
}

}  // namespace tollvane::engine
