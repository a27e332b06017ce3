#include "engine/file_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/file_seam.h"

namespace tollvane::engine {

namespace {

// A file is read in pieces of this size (a read error cuts the text at a piece's end).
constexpr std::size_t kReadPiece = 65536;
// CONFIG.SYS and AUTOEXEC.BAT, with room to spare; the oldest goes first.
constexpr std::size_t kMostCached = 4;

struct Cached {
    FileStamp stamp;
    std::shared_ptr<const FileText> text;
};

std::vector<Cached>& Texts() {
    static std::vector<Cached> texts;
    return texts;
}

// The stamp of the file that the engine put in place last, while no text of it is cached.
std::optional<FileStamp>& LastOwnReplace() {
    static std::optional<FileStamp> own;
    return own;
}

void Cache(const FileStamp& stamp, const timespec& readStart,
           std::shared_ptr<const FileText> text) {
    ForgetText(stamp);
    std::optional<FileStamp>& own = LastOwnReplace();
    const bool ours = own && Unchanged(*own, stamp);
    if (ours) {
        own.reset();  // its first text is the one cached
    }
    if (!KeptTextTrusted(stamp, readStart, ours)) {
        return;
    }
    std::vector<Cached>& texts = Texts();
    if (texts.size() >= kMostCached) {
        texts.erase(texts.begin());
    }
    texts.push_back({stamp, std::move(text)});
}

// Reads the open file `fd` from where it stands to its end into `bytes`, piece by piece, into
// room made once for the size the file has. False at a read error; `bytes` then holds what was
// read before it.
bool ReadPieces(int fd, std::size_t expected, std::unique_ptr<char[]>& bytes, std::size_t& size) {
    std::size_t capacity = expected + 1;  // one more: the end of the file shows without growing
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    size = 0;
    for (;;) {
        if (size == capacity) {  // the file grew
            const std::size_t bigger = capacity + std::max(capacity, kReadPiece);
            auto grown = std::make_unique_for_overwrite<char[]>(bigger);
            std::memcpy(grown.get(), bytes.get(), size);
            bytes = std::move(grown);
            capacity = bigger;
        }
        const ssize_t count =
            SeamRead(fd, bytes.get() + size, std::min(kReadPiece, capacity - size));
        if (count <= 0) {
            return count == 0;
        }
        size += static_cast<std::size_t>(count);
    }
}

}  // namespace

namespace {

// The text of the open file `fd`, of status `info` (known: the status could be taken), read
// from where it stands; `start` was taken before the status.
TextRead TextOfOpened(int fd, const struct stat& info, bool known, const timespec& start) {
    TextRead read;
    const FileStamp stamp = known ? StampOf(info) : FileStamp{};
    if (known) {
        if (std::shared_ptr<const FileText> cached = CachedText(stamp)) {
            return {ReadOutcome::Read, std::move(cached), true, {}};
        }
    }
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    read.whole = ReadPieces(
        fd, known && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, bytes, size);
    if (read.whole) {
        read.outcome = ReadOutcome::Read;
        read.text = std::make_shared<const FileText>(std::move(bytes), size);
        if (known && S_ISREG(info.st_mode)) {
            Cache(stamp, start, read.text);
        }
        return read;
    }
    read.reason = SeamFailureReason();
    const std::string_view got(bytes.get(), size);
    if (got.find('\x1a') != std::string_view::npos) {
        // The text had already ended; what the error kept from being read is not part of it.
        read.outcome = ReadOutcome::Read;
        read.text = std::make_shared<const FileText>(got);
        return read;
    }
    // The line that the error interrupted is not known whole.
    const std::size_t lastFeed = got.rfind('\n');
    read.outcome = ReadOutcome::ReadError;
    read.text = std::make_shared<const FileText>(
        got.substr(0, lastFeed == std::string_view::npos ? 0 : lastFeed + 1));
    return read;
}

}  // namespace

TextRead TextOfOpenFile(int fd) {
    const timespec start = ReadStart();
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    return TextOfOpened(fd, info, known, start);
}

TextRead TextOf(const std::string& path) {
    TextRead read;
    const std::string host = HostPathOf(path, read.reason);
    if (host.empty()) {
        return read;
    }
    // The pages look up each of their statements as they load, most often in a file whose text
    // is cached: the status of what stands at the name tells that text without opening the
    // file. A status that matches no cached text leaves the file to be opened and read.
    if (!Texts().empty()) {
        struct stat named {};
        if (::stat(host.c_str(), &named) == 0 && S_ISREG(named.st_mode)) {
            if (std::shared_ptr<const FileText> cached = CachedText(StampOf(named))) {
                return {ReadOutcome::Read, std::move(cached), true, {}};
            }
        }
    }
    const timespec start = ReadStart();
    struct stat info {};
    const int fd = SeamOpenRead(host, info);
    if (fd < 0) {
        read.reason = SeamFailureReason();
        return read;
    }
    // The status that the open took of the file it opened.
    read = TextOfOpened(fd, info, true, start);
    // Closing a file that was only read cannot lose anything; its result does not matter.
    SeamClose(fd);
    return read;
}

std::shared_ptr<const FileText> CachedText(const FileStamp& stamp) {
    for (const Cached& cached : Texts()) {
        if (Unchanged(cached.stamp, stamp)) {
            return cached.text;
        }
    }
    return nullptr;
}

void NoteOwnReplace(const FileStamp& stamp) {
    LastOwnReplace() = stamp;
}

void ForgetText(const FileStamp& stamp) {
    std::erase_if(Texts(),
                  [&stamp](const Cached& cached) { return SameFile(cached.stamp, stamp); });
}

void ForgetAllTexts() {
    Texts().clear();
}

}  // namespace tollvane::engine
