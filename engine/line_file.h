#pragma once
// Text files as the engine reads and writes them. A Ctrl-Z (code 26) ends the text: lookups see
// nothing after it, and a change keeps the Ctrl-Z and every byte after it exactly as they were,
// after the last line. Lines end as in every text file of the program
// (platform/base/text_lines.h): at a line feed, a carriage return right before it (or a last
// carriage return of the text) belonging to the line end; a lone carriage return inside a line
// is part of the line. Lines of any length are read whole. On writing, a line that a change
// does not replace keeps its bytes and its line end, and a replaced line the line end of the line
// it replaces; a line that a change adds ends as the file's lines do (FileText::NewLineEnd), and
// a last line without a line end of its own (or with a last carriage return) gains that line end
// when a line is added after it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tollvane::engine {

// One edit of a change to a text's lines: line `index` is left out (`drop`) or becomes `text`,
// with the line's own line end.
struct LineEdit {
    std::size_t index;
    bool drop;
    std::string_view text;
};

// The bytes of a file and where its lines lie in them: what the engine itself works on, read
// once and split without copying a line.
class FileText {
  public:
    // A line's end: none (a last line), "\r\n", "\n", or a carriage return as the text's last byte.
    enum class Ending : std::uint8_t { None, CrLf, Lf, Cr };

    explicit FileText(std::string_view bytes);
    // Takes the `size` bytes at `bytes`.
    FileText(std::unique_ptr<char[]> bytes, std::size_t size);

    std::size_t LineCount() const { return lines_.size(); }
    std::string_view Line(std::size_t index) const {
        return View().substr(StartOf(index), LengthOf(index));
    }
    Ending EndingOf(std::size_t index) const {
        return static_cast<Ending>(lines_[index].startAndEnding >> kStartBits);
    }
    bool EndedAt(std::size_t index) const { return EndingOf(index) != Ending::None; }
    // The bytes of line `index`'s line end.
    std::string_view EndingBytes(std::size_t index) const;
    // The line end of a line that a change adds: the text's first "\r\n" or "\n", or "\r\n" when
    // no line ends in either.
    std::string_view NewLineEnd() const;
    // The bytes of lines `first` to `last` (not included), their line ends included.
    std::string_view Bytes(std::size_t first, std::size_t last) const {
        const std::size_t end = last < lines_.size() ? StartOf(last) : textEnd_;
        return View().substr(StartOf(first), end - StartOf(first));
    }
    // The first Ctrl-Z and everything after it, or empty.
    std::string_view Tail() const { return View().substr(textEnd_); }
    std::size_t Size() const { return size_; }
    // Every byte of the file, its tail included.
    std::string_view All() const { return View(); }
    // Visits the lines that hold the statement of `key` (BeginsWithKey), in order, until `visit`
    // returns true; true when it did. The scan compares a prefix of each line's statement, held
    // in capitals for every line, before it reads the line itself.
    bool ForEachLineBeginningWith(std::string_view key,
                                  const std::function<bool(std::string_view line)>& visit) const;
    // Every line that holds the statement of `key`, in order.
    std::vector<std::size_t> LinesBeginningWith(std::string_view key) const;

  private:
    // A line: where it starts, with its line end in the top two bits. Its length follows from
    // where the next line (or the text) starts.
    struct Span {
        std::uint64_t startAndEnding;
    };
    static constexpr unsigned kStartBits = 62;
    static std::size_t StartOf(const Span& line) {
        return static_cast<std::size_t>(line.startAndEnding &
                                        ((std::uint64_t{1} << kStartBits) - 1));
    }
    std::size_t StartOf(std::size_t index) const { return StartOf(lines_[index]); }
    std::size_t LengthOf(std::size_t index) const {
        const std::size_t next = index + 1 < lines_.size() ? StartOf(index + 1) : textEnd_;
        const Ending ending = EndingOf(index);
        const std::size_t endBytes = ending == Ending::CrLf ? 2 : ending == Ending::None ? 0 : 1;
        return next - StartOf(index) - endBytes;
    }
    std::string_view View() const { return std::string_view(bytes_.get(), size_); }
    void Split();
    bool VisitKeyLines(std::string_view key,
                       const std::function<bool(std::size_t index)>& visit) const;

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::vector<Span> lines_;
    // The first eight characters of each line's statement in capitals (StatementHead).
    std::vector<std::uint64_t> heads_;
    Ending newLineEnd_ = Ending::None;  // the first "\r\n" or "\n" line end, if any
    std::size_t textEnd_ = 0;
};

enum class ReadOutcome {
    Read,        // the whole text was read (up to its Ctrl-Z)
    CannotOpen,  // the path is on no mapped drive, or the file cannot be opened for reading
    ReadError,   // reading stopped at an error before the text's end
};

// Visits the lines of the file at the OS/2 or host path `path` that hold the statement of `key`
// (BeginsWithKey; every line for an empty key), in order, until `visit` returns true. The file
// is read through TextOf (file_cache.h): a read error ends the lines as the end of the file
// would, before the line that it cut. The outcome of reading.
using LineVisitor = std::function<bool(std::string_view line)>;
ReadOutcome SearchLinesBeginningWith(const std::string& path, std::string_view key,
                                     const LineVisitor& visit);

// The host path for an OS/2 or host path; empty for a drive that the drive table does not map,
// an invalid drive or a path too long for the system, with the reason in `whyNot`.
std::string HostPathOf(const std::string& path);
std::string HostPathOf(const std::string& path, std::string& whyNot);

// Writes lines to an open file descriptor through a buffer of its own, in large writes; the
// descriptor stays the caller's, who calls Flush before forcing the file to the disk or closing
// it.
class LineWriter {
  public:
    explicit LineWriter(int fd) : fd_(fd) {}
    // Writes `text`, followed by the line end `ending` ("\r\n", "\n", "\r" or none). False when
    // a write fails, and for a text that would not read back as this one line: a line feed or a
    // Ctrl-Z anywhere, and, unless the line is one read from the file (`fromFile`), a carriage
    // return, which a value given by the caller never means as a byte of the line. A refused
    // line adds nothing.
    bool WriteLine(std::string_view text, std::string_view ending, bool fromFile = false);
    // Writes bytes exactly as they are: lines of the file, with their line ends, that are
    // written as they were read.
    bool WriteBytes(std::string_view bytes);
    // Writes the text's tail (its Ctrl-Z and what follows) exactly.
    bool WriteTail(std::string_view tail);
    // Writes what the buffer holds. False when the write fails.
    bool Flush();
    // Whether bytes wait in the buffer.
    bool Pending() const { return !buffer_.empty(); }
    // True when the last failed line was refused for its characters, not by the system.
    bool refused() const { return refused_; }

  private:
    bool Add(std::string_view bytes);

    int fd_;
    std::string buffer_;
    bool refused_ = false;
};

}  // namespace tollvane::engine
