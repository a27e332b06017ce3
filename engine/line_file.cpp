#include "engine/line_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/file_cache.h"
#include "engine/line_match.h"
#include "platform/base/file_seam.h"
#include "platform/base/host_drives.h"
#include "platform/base/text_lines.h"

namespace tollvane::engine {

namespace {

constexpr char kCtrlZ = '\x1a';
// The writer's buffer is written out once it holds this much.
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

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
    const std::string_view all = View();
    const void* z = std::memchr(all.data(), kCtrlZ, all.size());
    textEnd_ = z == nullptr ? all.size()
                            : static_cast<std::size_t>(static_cast<const char*>(z) - all.data());
    // Room for lines of some thirty bytes on average, as CONFIG.SYS lines are.
    lines_.reserve(textEnd_ / 32 + 1);
    heads_.reserve(textEnd_ / 32 + 1);
    ForEachTextLine(all.substr(0, textEnd_), [this, &all](const TextLine& line) {
        const Ending ending = line.ending == "\r\n" ? Ending::CrLf
                              : line.ending == "\n" ? Ending::Lf
                              : line.ending.empty() ? Ending::None
                                                    : Ending::Cr;
        const auto start = static_cast<std::size_t>(line.text.data() - all.data());
        lines_.push_back({static_cast<std::uint64_t>(start) |
                          (static_cast<std::uint64_t>(ending) << kStartBits)});
        heads_.push_back(HeadAt(all.data(), start, line.text.size(), size_));
        if (newLineEnd_ == Ending::None && (ending == Ending::CrLf || ending == Ending::Lf)) {
            newLineEnd_ = ending;
        }
    });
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

bool FileText::VisitKeyLines(std::string_view key,
                             const std::function<bool(std::size_t index)>& visit) const {
    // Every line that holds the key's statement has a statement head that equals the key's at
    // the key's places; the few lines whose heads do so are then tested whole.
    const std::string capitals = StatementKey(key);
    const std::uint64_t mask = HeadMask(capitals.size());
    const std::uint64_t wanted = HeadInCapitals(capitals);
    const std::uint64_t* heads = heads_.data();
    const std::size_t count = heads_.size();
    for (std::size_t i = NextHeadFrom(heads, count, 0, mask, wanted); i < count;
         i = NextHeadFrom(heads, count, i + 1, mask, wanted)) {
        if (KeyEnd(Line(i), key) != kNoKey && visit(i)) {
            return true;
        }
    }
    return false;
}

bool FileText::ForEachLineBeginningWith(
    std::string_view key, const std::function<bool(std::string_view line)>& visit) const {
    return VisitKeyLines(key, [this, &visit](std::size_t i) { return visit(Line(i)); });
}

std::vector<std::size_t> FileText::LinesBeginningWith(std::string_view key) const {
    std::vector<std::size_t> lines;
    VisitKeyLines(key, [&lines](std::size_t i) {
        lines.push_back(i);
        return false;
    });
    return lines;
}

std::string HostPathOf(const std::string& path) {
    std::string whyNot;
    return HostPathOf(path, whyNot);
}

std::string HostPathOf(const std::string& path, std::string& whyNot) {
    std::optional<std::string> host = ResolveHostPath(path, whyNot);
    return host ? *host : std::string();
}

ReadOutcome SearchLinesBeginningWith(const std::string& path, std::string_view key,
                                     const LineVisitor& visit) {
    const TextRead read = TextOf(path);
    if (read.text != nullptr) {
        read.text->ForEachLineBeginningWith(key, visit);
    }
    return read.outcome;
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
