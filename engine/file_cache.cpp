#include "engine/file_cache.h"

#include <time.h>

#include <algorithm>
#include <optional>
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

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What tells a file unchanged: which file it is, its size and its two times.
struct Status {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    explicit Status(const struct stat& info)
        : device(info.st_dev),
          inode(info.st_ino),
          size(info.st_size),
          modified(info.st_mtim),
          changed(info.st_ctim) {}
    bool operator==(const Status& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               SameTime(modified, other.modified) && SameTime(changed, other.changed);
    }
};

struct Kept {
    Status status;
    std::shared_ptr<const FileText> text;
};

// The status of the file that the engine put in place last, while no text of it is kept.
std::optional<Status>& LastOwnReplace() {
    static std::optional<Status> own;
    return own;
}

// Whether a change keeps the text it wrote (KeepChangedTexts).
bool& KeepChanged() {
    static bool keep = false;
    return keep;
}

std::vector<Kept>& Texts() {
    static std::vector<Kept> texts;
    return texts;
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
    const Status now(info);
    for (const Kept& kept : Texts()) {
        if (kept.status == now) {
            return kept.text;
        }
    }
    return nullptr;
}

std::shared_ptr<const FileText> KeptTextAt(const std::string& host) {
    struct stat info {};
    return ::stat(host.c_str(), &info) == 0 ? KeptText(info) : nullptr;
}

void KeepText(const struct stat& info, const timespec& readStart,
              std::shared_ptr<const FileText> text) {
    ForgetText(info.st_dev, info.st_ino);
    std::optional<Status>& own = LastOwnReplace();
    const bool ours = own && *own == Status(info);
    if (ours) {
        own.reset();  // its first text is the one kept
    }
    if (!S_ISREG(info.st_mode) || !(ours || Settled(info, readStart))) {
        return;
    }
    std::vector<Kept>& texts = Texts();
    if (texts.size() >= kMostKept) {
        texts.erase(texts.begin());
    }
    texts.push_back({Status(info), std::move(text)});
}

std::shared_ptr<const FileText> WholeTextAt(const std::string& path) {
    const std::string host = HostPathOf(path);
    if (host.empty()) {
        return nullptr;
    }
    if (std::shared_ptr<const FileText> kept = KeptTextAt(host)) {
        return kept;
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

void KeepChangedTexts(bool keep) {
    KeepChanged() = keep;
}

bool KeepsChangedTexts() {
    return KeepChanged();
}

void NoteOwnReplace(const struct stat& info) {
    LastOwnReplace() = Status(info);
}

void ForgetText(dev_t device, ino_t inode) {
    std::erase_if(Texts(), [device, inode](const Kept& kept) {
        return kept.status.device == device && kept.status.inode == inode;
    });
}

void ForgetAllTexts() {
    Texts().clear();
}

}  // namespace tollvane::engine
