#pragma once
// Text files as the engine reads and writes them. On reading, every carriage return is dropped,
// a Ctrl-Z (code 26) ends the file and a line feed ends a line; lines of any length are read
// whole. On writing, every line feed becomes a carriage return and a line feed.

#include <string>
#include <string_view>
#include <vector>

namespace tollvane::engine {

// The lines of a file, without their line ends. `lastLineEnded` is false only when the file's
// last line has no line feed of its own; it is true for a file without lines.
struct TextLines {
    std::vector<std::string> lines;
    bool lastLineEnded = true;

    // Whether line `index` is followed by a line end in the file.
    bool EndedAt(std::size_t index) const { return index + 1 < lines.size() || lastLineEnded; }
};

// The lines of the bytes of a file.
TextLines ParseText(std::string_view bytes);

enum class ReadOutcome {
    Read,        // the whole file was read
    CannotOpen,  // the path is on no mapped drive, or the file cannot be opened for reading
    ReadError,   // reading stopped at an error; `lines` holds the lines read whole before it
};

// Reads the file at the OS/2 or host path `path`.
ReadOutcome ReadTextFile(const std::string& path, TextLines& lines);

// The host path for an OS/2 or host path; empty for a drive that the drive table does not map.
std::string HostPathOf(const std::string& path);

// Writes lines to an open file descriptor; the descriptor stays the caller's.
class LineWriter {
  public:
    explicit LineWriter(int fd) : fd_(fd) {}
    // Writes `text`, followed by a carriage return and line feed when `withEnd`. False when the
    // write fails, and for a text holding a carriage return, a line feed or a Ctrl-Z, which
    // would not read back as this one line.
    bool WriteLine(std::string_view text, bool withEnd);

  private:
    int fd_;
    std::string buffer_;
};

}  // namespace tollvane::engine
