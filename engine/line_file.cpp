#include "engine/line_file.h"

#include <array>

#include "engine/file_seam.h"
#include "platform/base/host_drives.h"

namespace tollvane::engine {

namespace {

constexpr char kCtrlZ = '\x1a';

}  // namespace

TextLines ParseText(std::string_view bytes) {
    TextLines text;
    std::string line;
    bool open = false;  // a line has begun that no line feed has ended yet
    for (char c : bytes) {
        if (c == kCtrlZ) {
            break;
        }
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            text.lines.push_back(std::move(line));
            line.clear();
            open = false;
            continue;
        }
        line.push_back(c);
        open = true;
    }
    if (open) {
        text.lines.push_back(std::move(line));
        text.lastLineEnded = false;
    }
    return text;
}

std::string HostPathOf(const std::string& path) {
    std::optional<std::string> host = ResolveHostPath(path);
    return host ? *host : std::string();
}

ReadOutcome ReadTextFile(const std::string& path, TextLines& lines) {
    lines = TextLines{};
    std::string host = HostPathOf(path);
    if (host.empty()) {
        return ReadOutcome::CannotOpen;
    }
    int fd = SeamOpenRead(host);
    if (fd < 0) {
        return ReadOutcome::CannotOpen;
    }
    std::string bytes;
    std::array<char, 65536> chunk;
    ReadOutcome outcome = ReadOutcome::Read;
    for (;;) {
        ssize_t count = SeamRead(fd, chunk.data(), chunk.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            outcome = ReadOutcome::ReadError;
            break;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    // Closing a file that was only read cannot lose anything; its result does not matter.
    SeamClose(fd);
    if (outcome == ReadOutcome::ReadError && bytes.find(kCtrlZ) != std::string::npos) {
        // The text had already ended; what the error kept from being read is not part of it.
        outcome = ReadOutcome::Read;
    }
    lines = ParseText(bytes);
    if (outcome == ReadOutcome::ReadError && !lines.lastLineEnded) {
        // The line that the error interrupted is not known whole.
        lines.lines.pop_back();
        lines.lastLineEnded = true;
    }
    return outcome;
}

bool LineWriter::WriteLine(std::string_view text, bool withEnd) {
    // A line feed or carriage return would split the line when the file is next read, and a
    // Ctrl-Z would end the file there, losing every line after it. Lines read from a file never
    // hold them; a value given by the caller may, and such a line cannot be written as one.
    if (text.find_first_of("\r\n\x1a") != std::string_view::npos) {
        return false;
    }
    buffer_.assign(text);
    if (withEnd) {
        buffer_.append("\r\n");
    }
    return SeamWrite(fd_, buffer_);
}

}  // namespace tollvane::engine
