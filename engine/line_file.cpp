#include "engine/line_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "engine/file_cache.h"
#include "engine/line_match.h"
#include "platform/base/file_seam.h"
#include "platform/base/host_drives.h"
#include "platform/base/resident_room.h"

namespace tollvane::engine {

namespace {

constexpr char kCtrlZ = '\x1a';
// A file is read in pieces of this size (a read error cuts the text at a piece's end).
constexpr std::size_t kReadPiece = 65536;
// The writer's buffer is written out once it holds this much.
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

// Where the text before the Ctrl-Z ends.
std::size_t TextEnd(std::string_view bytes) {
    const void* z = std::memchr(bytes.data(), kCtrlZ, bytes.size());
    return z == nullptr ? bytes.size()
                        : static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data());
}

// Bytes read from a file, in room made without filling it first.
struct ReadBuffer {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;

    void Reserve(std::size_t wanted) {
        if (wanted <= capacity) {
            return;
        }
        auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
        MakeResident(bigger.get(), wanted);
        if (size > 0) {
            std::memcpy(bigger.get(), data.get(), size);
        }
        data = std::move(bigger);
        capacity = wanted;
    }
    std::string_view View() const { return std::string_view(data.get(), size); }
};

// Reads the open file `fd` from where it stands to its end into `bytes`, piece by piece, into
// room made once for the size the file has. False at a read error; `bytes` then holds what was
// read before it.
bool ReadPieces(int fd, std::size_t expected, ReadBuffer& bytes) {
    bytes.Reserve(expected + 1);  // one more: the end of the file shows without growing
    for (;;) {
        if (bytes.size == bytes.capacity) {
            bytes.Reserve(bytes.capacity + std::max(bytes.capacity, kReadPiece));  // it grew
        }
        const ssize_t count = SeamRead(fd, bytes.data.get() + bytes.size,
                                       std::min(kReadPiece, bytes.capacity - bytes.size));
        if (count <= 0) {
            return count == 0;
        }
        bytes.size += static_cast<std::size_t>(count);
    }
}

std::size_t SizeOf(const struct stat& info) {
    return info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

bool Holds(std::string_view text, char c) {
    return std::memchr(text.data(), c, text.size()) != nullptr;
}

bool Forbidden(std::string_view text, bool fromFile) {
    return Holds(text, '\n') || Holds(text, kCtrlZ) || (!fromFile && Holds(text, '\r'));
}

}  // namespace

FileText::FileText(std::string_view bytes)
    : bytes_(std::make_unique_for_overwrite<char[]>(bytes.size())), size_(bytes.size()) {
    if (!bytes.empty()) {
        std::memcpy(bytes_.get(), bytes.data(), bytes.size());
    }
    Split();
}

FileText::FileText(std::unique_ptr<char[]> bytes, std::size_t size)
    : bytes_(std::move(bytes)), size_(size) {
    Split();
}

void FileText::Split() {
    textEnd_ = TextEnd(View());
    const char* data = bytes_.get();
    const std::size_t end = textEnd_;
    // Room for lines of 32 bytes on average (a CONFIG.SYS line is some forty bytes long), made
    // resident a block at a time as the lines fill it, so that room they never take costs
    // nothing.
    const std::size_t room = end / 32 + 1;
    lines_.reserve(room);
    heads_.reserve(room);
    constexpr std::size_t kResidentBlock = 32768;  // lines: 256 KB of each table
    std::size_t resident = 0;
    auto add = [&](std::size_t start, std::size_t length, Ending ending) {
        if (lines_.size() == resident && resident < room) {
            const std::size_t block = std::min(kResidentBlock, room - resident);
            MakeResident(lines_.data() + resident, block * sizeof(Span));
            MakeResident(heads_.data() + resident, block * sizeof(std::uint64_t));
            resident += block;
        }
        AddLine(start, ending, HeadAt(data, start, length, size_));
    };
    std::size_t start = 0;
    while (start < end) {
        const void* found = std::memchr(data + start, '\n', end - start);
        if (found == nullptr) {
            // The last line, without a line feed; a carriage return as its last byte ends it.
            const bool cr = data[end - 1] == '\r';
            add(start, end - start - (cr ? 1 : 0), cr ? Ending::Cr : Ending::None);
            break;
        }
        const std::size_t feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        const bool cr = feed > start && data[feed - 1] == '\r';
        add(start, feed - start - (cr ? 1 : 0), cr ? Ending::CrLf : Ending::Lf);
        start = feed + 1;
    }
}

void FileText::AddLine(std::size_t start, Ending ending, std::uint64_t head) {
    lines_.push_back(
        {static_cast<std::uint64_t>(start) | (static_cast<std::uint64_t>(ending) << kStartBits)});
    heads_.push_back(head);
    if (newLineEnd_ == Ending::None && (ending == Ending::CrLf || ending == Ending::Lf)) {
        newLineEnd_ = ending;
    }
}

namespace {

std::string_view BytesOf(FileText::Ending ending) {
    switch (ending) {
        case FileText::Ending::CrLf:
            return "\r\n";
        case FileText::Ending::Lf:
            return "\n";
        case FileText::Ending::Cr:
            return "\r";
        case FileText::Ending::None:
            break;
    }
    return {};
}

}  // namespace

std::string_view FileText::EndingBytes(std::size_t index) const {
    return BytesOf(EndingOf(index));
}

std::string_view FileText::NewLineEnd() const {
    return newLineEnd_ == Ending::Lf ? "\n" : "\r\n";
}

std::size_t FileText::FirstLineFrom(std::size_t offset) const {
    return static_cast<std::size_t>(
        std::lower_bound(lines_.begin(), lines_.end(), offset,
                         [](const Span& line, std::size_t at) { return StartOf(line) < at; }) -
        lines_.begin());
}

const HeadIndex* FileText::IndexFor(std::string_view key) const {
    constexpr std::size_t kPassesWorthGrouping = 4;
    if (index_ == nullptr) {
        if (linesPassed_ < kPassesWorthGrouping * heads_.size() || key.size() < 4 ||
            heads_.size() > HeadIndex::kMostLines) {
            return nullptr;
        }
        index_ = std::make_shared<const HeadIndex>(heads_);
    }
    return index_.get();
}

bool FileText::ForEachLineBeginningWith(
    std::string_view key, std::size_t from,
    const std::function<bool(std::string_view line)>& visit) const {
    // Keys that statements read alike are held by the same lines, and share their remembered
    // lines.
    std::string capitals = StatementKey(key);
    if (const auto known = keyLines_.find(capitals); known != keyLines_.end()) {
        for (auto line = std::lower_bound(known->second.begin(), known->second.end(), from);
             line != known->second.end(); ++line) {
            if (visit(Line(*line))) {
                return true;
            }
        }
        return false;
    }
    // Every line that holds the key's statement has a statement head that equals the key's at
    // the key's places; the few lines whose heads do so are then tested whole.
    const std::uint64_t mask = HeadMask(capitals.size());
    const std::uint64_t wanted = HeadInCapitals(capitals);
    const std::uint64_t* heads = heads_.data();
    std::vector<std::size_t> lines;
    auto test = [&](std::size_t i) {
        if ((heads[i] & mask) != wanted || KeyEnd(Line(i), key) == kNoKey) {
            return false;
        }
        lines.push_back(i);
        return visit(Line(i));
    };
    const HeadIndex* index = IndexFor(capitals);
    const std::optional<std::span<const std::uint32_t>> candidates =
        index != nullptr ? index->Candidates(capitals) : std::nullopt;
    if (candidates) {
        for (auto i = std::lower_bound(candidates->begin(), candidates->end(), from);
             i != candidates->end(); ++i) {
            if (test(*i)) {
                return true;
            }
        }
    } else {
        const std::size_t count = heads_.size();
        for (std::size_t i = NextHeadFrom(heads, count, from, mask, wanted); i < count;
             i = NextHeadFrom(heads, count, i + 1, mask, wanted)) {
            if (test(i)) {
                linesPassed_ += i + 1 - from;
                return true;
            }
        }
        linesPassed_ += count - from;
    }
    if (from == 0) {
        keyLines_.emplace(std::move(capitals), std::move(lines));  // every line of the key
    }
    return false;
}

const std::vector<std::size_t>& FileText::LinesBeginningWith(std::string_view key) const {
    ForEachLineBeginningWith(key, 0, [](std::string_view) { return false; });
    return keyLines_.find(StatementKey(key))->second;
}

TextLines FileText::ToLines() const {
    TextLines text;
    text.lines.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text.lines.emplace_back(Line(i));
    }
    text.lastLineEnded = lines_.empty() || EndingOf(lines_.size() - 1) != Ending::None;
    text.tail = std::string(Tail());
    return text;
}

TextLines ParseText(std::string_view bytes) {
    return FileText(bytes).ToLines();
}

std::string HostPathOf(const std::string& path) {
    std::string whyNot;
    return HostPathOf(path, whyNot);
}

std::string HostPathOf(const std::string& path, std::string& whyNot) {
    std::optional<std::string> host = ResolveHostPath(path, whyNot);
    return host ? *host : std::string();
}

std::shared_ptr<const FileText> ReadWholeText(int fd) {
    const timespec start = ReadStart();
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known) {
        if (std::shared_ptr<const FileText> kept = KeptText(info)) {
            return kept;
        }
    }
    ReadBuffer bytes;
    if (!ReadPieces(fd, known ? SizeOf(info) : 0, bytes)) {
        return nullptr;
    }
    auto text = std::make_shared<const FileText>(std::move(bytes.data), bytes.size);
    if (known) {
        KeepText(info, start, text);
    }
    return text;
}

namespace {

// A file opened to be read: its descriptor and status, when the read began, and the text the
// engine keeps of it while it is unchanged.
struct OpenedFile {
    int fd = -1;
    struct stat info {};
    timespec start{};
    std::shared_ptr<const FileText> kept;
};

// Opens the file at the OS/2 or host path `path`; false when it cannot be opened. A file whose
// text the engine keeps is closed again at once: it need not be read.
bool OpenToRead(const std::string& path, OpenedFile& file) {
    const std::string host = HostPathOf(path);
    if (host.empty()) {
        return false;
    }
    file.start = ReadStart();
    file.fd = SeamOpenRead(host, file.info);
    if (file.fd < 0) {
        return false;
    }
    file.kept = KeptText(file.info);
    if (file.kept != nullptr) {
        // Closing a file that was only read cannot lose anything; its result does not matter.
        SeamClose(file.fd);
        file.fd = -1;
    }
    return true;
}

}  // namespace

ReadOutcome ReadTextFile(const std::string& path, TextLines& lines) {
    lines = TextLines{};
    OpenedFile file;
    if (!OpenToRead(path, file)) {
        return ReadOutcome::CannotOpen;
    }
    if (file.kept != nullptr) {
        lines = file.kept->ToLines();
        return ReadOutcome::Read;
    }
    const int fd = file.fd;
    const struct stat& info = file.info;
    const timespec& start = file.start;
    ReadBuffer bytes;
    const bool whole = ReadPieces(fd, SizeOf(info), bytes);
    ReadOutcome outcome = whole ? ReadOutcome::Read : ReadOutcome::ReadError;
    // Closing a file that was only read cannot lose anything; its result does not matter.
    SeamClose(fd);
    if (outcome == ReadOutcome::ReadError && TextEnd(bytes.View()) < bytes.size) {
        // The text had already ended; what the error kept from being read is not part of it.
        outcome = ReadOutcome::Read;
    }
    auto text = std::make_shared<const FileText>(std::move(bytes.data), bytes.size);
    lines = text->ToLines();
    if (outcome == ReadOutcome::ReadError && !lines.lastLineEnded) {
        // The line that the error interrupted is not known whole.
        lines.lines.pop_back();
        lines.lastLineEnded = true;
    }
    if (whole) {
        KeepText(info, start, std::move(text));
    }
    return outcome;
}

namespace {

// SearchLines over the lines that begin with `key` only.
ReadOutcome SearchKeyLines(const std::string& path, std::string_view key,
                           const LineVisitor& visit) {
    OpenedFile file;
    if (!OpenToRead(path, file)) {
        return ReadOutcome::CannotOpen;
    }
    if (file.kept != nullptr) {
        file.kept->ForEachLineBeginningWith(key, 0, visit);
        return ReadOutcome::Read;
    }
    const int fd = file.fd;
    const struct stat& info = file.info;
    const timespec& start = file.start;

    // The first piece, line by line: most lookups end in it. A lookup that goes on reads the
    // rest of the file whole, into room made once for its size, splits it once and keeps it
    // for the readers after it.
    ReadBuffer bytes;
    bytes.Reserve(kReadPiece + 1);
    std::size_t scanned = 0;  // where the next line starts
    // Visits the lines that end before `limit`; true when one answered.
    auto visitLines = [&](std::size_t limit) {
        const char* data = bytes.data.get();
        for (;;) {
            const void* found = std::memchr(data + scanned, '\n', limit - scanned);
            if (found == nullptr) {
                return false;
            }
            const std::size_t feed =
                static_cast<std::size_t>(static_cast<const char*>(found) - data);
            std::string_view line(data + scanned, feed - scanned);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            scanned = feed + 1;
            if (BeginsWithKey(line, key) && visit(line)) {
                return true;
            }
        }
    };
    const ssize_t count = SeamRead(fd, bytes.data.get(), kReadPiece);
    if (count < 0) {
        SeamClose(fd);
        return ReadOutcome::ReadError;
    }
    bytes.size = static_cast<std::size_t>(count);
    std::size_t textEnd = TextEnd(bytes.View());
    if (visitLines(textEnd)) {
        SeamClose(fd);
        return ReadOutcome::Read;
    }
    ReadOutcome outcome = ReadOutcome::Read;
    const bool ended = textEnd < bytes.size;  // by a Ctrl-Z: nothing after it is read
    if (!ended && count > 0) {
        if (ReadPieces(fd, SizeOf(info), bytes)) {
            SeamClose(fd);
            auto text = std::make_shared<const FileText>(std::move(bytes.data), bytes.size);
            KeepText(info, start, text);
            text->ForEachLineBeginningWith(key, text->FirstLineFrom(scanned), visit);
            return ReadOutcome::Read;
        }
        // A read error ends the lines as the end of the file would, before the line it cut.
        outcome = ReadOutcome::ReadError;
        textEnd = TextEnd(bytes.View());
        if (visitLines(textEnd)) {
            SeamClose(fd);
            return ReadOutcome::Read;
        }
    }
    SeamClose(fd);
    if (outcome == ReadOutcome::Read && scanned < textEnd) {
        // The last line, without a line feed; a carriage return as its last byte ends it.
        std::string_view line(bytes.data.get() + scanned, textEnd - scanned);
        if (line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (BeginsWithKey(line, key)) {
            visit(line);
        }
    }
    if (outcome == ReadOutcome::Read && !ended) {
        // The whole file was read in its first piece: the next reader need not read it again.
        KeepText(info, start, std::make_shared<const FileText>(std::move(bytes.data), bytes.size));
    }
    return outcome;
}

}  // namespace

ReadOutcome SearchLines(const std::string& path, const LineVisitor& visit) {
    return SearchKeyLines(path, {}, visit);
}

ReadOutcome SearchLinesBeginningWith(const std::string& path, std::string_view key,
                                     const LineVisitor& visit) {
    return SearchKeyLines(path, key, visit);
}

bool LineWriter::Add(std::string_view bytes) {
    buffer_.append(bytes);
    return buffer_.size() < kWriteChunk || Flush();
}

bool LineWriter::WriteLine(std::string_view text, std::string_view ending, bool fromFile) {
    // A line feed would split the line when the file is next read, and a Ctrl-Z would end the
    // text there. Lines read from a file never hold them, but may hold a lone carriage return,
    // which reads back as it was; a value given by the caller holds none of the three.
    refused_ = Forbidden(text, fromFile);
    if (refused_) {
        return false;
    }
    if (buffer_.capacity() == 0) {
        buffer_.reserve(kWriteChunk + 4096);
    }
    buffer_.append(text);
    buffer_.append(ending);
    return buffer_.size() < kWriteChunk || Flush();
}

bool LineWriter::WriteBytes(std::string_view bytes) {
    refused_ = false;
    if (bytes.size() < kWriteChunk / 4) {
        return Add(bytes);
    }
    // A long run goes out as it stands, without passing through the buffer.
    return Flush() && SeamWrite(fd_, bytes);
}

bool LineWriter::WriteTail(std::string_view tail) {
    refused_ = false;
    return tail.empty() || Add(tail);
}

bool LineWriter::Flush() {
    if (buffer_.empty()) {
        return true;
    }
    const bool written = SeamWrite(fd_, buffer_);
    buffer_.clear();
    return written;
}

}  // namespace tollvane::engine
