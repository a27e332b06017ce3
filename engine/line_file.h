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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/head_index.h"

namespace tollvane::engine {

// The lines of a file, without their line ends. `lastLineEnded` is false only when the text's
// last line has no line end of its own; it is true for a text without lines. `tail` is the
// first Ctrl-Z and everything after it, or empty.
struct TextLines {
    std::vector<std::string> lines;
    bool lastLineEnded = true;
    std::string tail;

    // Whether line `index` is followed by a line end in the file.
    bool EndedAt(std::size_t index) const { return index + 1 < lines.size() || lastLineEnded; }
};

// One edit of a change to a text's lines: line `index` is left out (`drop`) or becomes `text`,
// with the line's own line end.
struct LineEdit {
    std::size_t index;
    bool drop;
    std::string_view text;
};

// The bytes of a file and where its lines lie in them: what the engine itself works on, read
// once and split without copying a line.
class FileText : public std::enable_shared_from_this<FileText> {
  public:
    // A line's end: none (a last line), "\r\n", "\n", or a carriage return as the text's last byte.
    enum class Ending : std::uint8_t { None, CrLf, Lf, Cr };

    explicit FileText(std::string_view bytes);
    // Takes the `size` bytes at `bytes`.
    FileText(std::unique_ptr<char[]> bytes, std::size_t size);

    // The text that a change writes in place of `old` (as the engine writes a changed file:
    // `first` in front of the whole text, the `edits` in the order of lines, `appended` after
    // the last line, line ends as WalkChange gives them), with its lines found from those of
    // `old` instead of by splitting the new bytes again.
    static std::shared_ptr<const FileText> Edited(const FileText& old,
                                                  const std::optional<std::string>& first,
                                                  const std::vector<LineEdit>& edits,
                                                  const std::optional<std::string>& appended);

    // When this text was made from `earlier` by changes (through texts made in between that are
    // still in memory): how many of the first and of the last lines of both surely read alike
    // (at least that many; perhaps more). False when it was not.
    bool AlikeSince(const FileText& earlier, std::size_t& head, std::size_t& tail) const;

    std::size_t LineCount() const { return lines_.size(); }
    std::string_view Line(std::size_t index) const {
        return View().substr(StartOf(index), LengthOf(index));
    }
    // The first eight characters of line `index`'s statement in capitals (StatementHead), as held
    // for it.
    std::uint64_t HeadOf(std::size_t index) const { return heads_[index]; }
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
    // Visits the lines from line `from` on that hold the statement of `key` (BeginsWithKey), in
    // order, until `visit` returns true; true when it did. Lines are first sorted out by the
    // first eight characters of their statements in capitals, held for every line, so that
    // looking for a key that few lines hold does not test every line. A text remembers, for each
    // key whose lines were all visited from the first on, every line that begins with it (also
    // none), so that the pages' lookups and changes of one key do not each pass over all lines
    // again. A text is therefore not for two threads at once.
    bool ForEachLineBeginningWith(std::string_view key, std::size_t from,
                                  const std::function<bool(std::string_view line)>& visit) const;
    // Every line that holds the statement of `key`, in order.
    const std::vector<std::size_t>& LinesBeginningWith(std::string_view key) const;
    // The first line that starts at byte `offset` or after it, or LineCount().
    std::size_t FirstLineFrom(std::size_t offset) const;
    TextLines ToLines() const;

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
    FileText() = default;
    void Split();
    void AddLine(std::size_t start, Ending ending, std::uint64_t head);
    // What the lookups of `old` found, taken over where a change only replaced lines.
    void TakeLookupsOf(const FileText& old, const std::vector<LineEdit>& edits);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::vector<Span> lines_;
    std::vector<std::uint64_t> heads_;  // each line's statement head
    // The lines that hold the statement of each key asked for, by its StatementKey.
    mutable std::map<std::string, std::vector<std::size_t>, std::less<>> keyLines_;
    // The lines grouped by their first characters, made once the lookups have passed over
    // all lines four times: more than a change from the command line or the pages' lookups at
    // a start do (most of which end in the first lines), fewer than the first statements of a
    // Save, whose many keys each pass over all lines otherwise. Grouping costs about twenty
    // passes.
    mutable std::shared_ptr<const HeadIndex> index_;
    mutable std::size_t linesPassed_ = 0;
    const HeadIndex* IndexFor(std::string_view key) const;
    Ending newLineEnd_ = Ending::None;  // the first "\r\n" or "\n" line end, if any
    std::size_t textEnd_ = 0;
    // The text this one was made from by a change, and how many of the first and last lines
    // of both the change left as they were.
    std::weak_ptr<const FileText> origin_;
    std::size_t originHead_ = 0;
    std::size_t originTail_ = 0;
};

// The lines of the bytes of a file.
TextLines ParseText(std::string_view bytes);

enum class ReadOutcome {
    Read,        // the whole text was read (up to its Ctrl-Z)
    CannotOpen,  // the path is on no mapped drive, or the file cannot be opened for reading
    ReadError,   // reading stopped at an error; `lines` holds the lines read whole before it
};

// Reads the file at the OS/2 or host path `path` for a lookup. A read error after the text's
// Ctrl-Z is no error here (what it kept from being read is no part of the text), so the tail
// may then be cut short: a change reads its file whole instead. A file that is unchanged since
// the engine last read it whole is not read again (see file_cache.h).
ReadOutcome ReadTextFile(const std::string& path, TextLines& lines);

// Visits the lines of the file at `path` in order, without their line ends, until `visit`
// returns true; reads the file no further than that line, unless it is unchanged since the
// engine last read it whole. A read error ends the lines as the end of the file would, before
// the line that it cut. The outcome of reading.
using LineVisitor = std::function<bool(std::string_view line)>;
ReadOutcome SearchLines(const std::string& path, const LineVisitor& visit);
// SearchLines over the lines that hold the statement of `key` (BeginsWithKey) only; in a text
// the engine holds, the other lines are passed over by their statement heads.
ReadOutcome SearchLinesBeginningWith(const std::string& path, std::string_view key,
                                     const LineVisitor& visit);

// The whole text of the open file `fd`: the one that the engine holds when the
// file is unchanged, else read now. Null at a read error (the text after it would be lost).
std::shared_ptr<const FileText> ReadWholeText(int fd);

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
