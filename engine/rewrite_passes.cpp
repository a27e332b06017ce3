#include "engine/rewrite_passes.h"

#include <sys/stat.h>

#include "engine/atomic_replace.h"
#include "engine/file_seam.h"

namespace tollvane::engine {

namespace {

const char* WriteFailureMessage(LineRole role, const RewriteMessages& messages) {
    switch (role) {
        case LineRole::FirstLine:
            return messages.firstLineWriteFailed;
        case LineRole::Appended:
            return messages.appendedLineWriteFailed;
        case LineRole::Copied:
            break;
    }
    return messages.copiedLineWriteFailed;
}

// Whether two host paths name one and the same existing file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::vector<NewLine> UnchangedLines(const TextLines& text) {
    std::vector<NewLine> lines;
    lines.reserve(text.lines.size());
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        lines.push_back({text.lines[i], text.EndedAt(i), LineRole::Copied});
    }
    return lines;
}

std::vector<NewLine> WithFirstLine(std::string first, const TextLines& text) {
    std::vector<NewLine> lines{{std::move(first), true, LineRole::FirstLine}};
    for (NewLine& line : UnchangedLines(text)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

ResultText WriteLinesToFile(const std::string& path, const std::vector<NewLine>& lines,
                            const RewriteMessages& messages, const std::string& readFrom) {
    std::string host = HostPathOf(path);
    int fd = host.empty() || SameFile(host, readFrom) ? -1 : SeamOpenWrite(host, true);
    if (fd < 0) {
        return messages.tempCannotBeOpenedForWriting;
    }
    LineWriter writer(fd);
    LineRole lastRole = LineRole::Copied;
    for (const NewLine& line : lines) {
        if (!writer.WriteLine(line.text, line.withEnd)) {
            SeamClose(fd);
            return WriteFailureMessage(line.role, messages);
        }
        lastRole = line.role;
    }
    if (!SeamClose(fd)) {
        return WriteFailureMessage(lastRole, messages);
    }
    return {};
}

ResultText RewriteThroughTemp(const std::string& file, const std::string& temp,
                              const RewriteMessages& messages, const NewTextBuilder& build) {
    std::string fileHost = HostPathOf(file);
    TextLines old;
    if (fileHost.empty() || ReadTextFile(fileHost, old) != ReadOutcome::Read) {
        // A file that cannot be read whole is never rewritten: the lines after a read error
        // would be lost.
        return messages.fileCannotBeRead;
    }

    ResultText result = WriteLinesToFile(temp, build(old), messages, fileHost);
    if (!result.empty()) {
        return result;
    }

    TextLines fresh;
    if (ReadTextFile(temp, fresh) != ReadOutcome::Read) {
        return messages.tempCannotBeRead;
    }
    switch (ReplaceFileText(fileHost, fresh)) {
        case ReplaceOutcome::Replaced:
            return {};
        case ReplaceOutcome::CannotOpenForWriting:
            return messages.fileCannotBeOpenedForWriting;
        case ReplaceOutcome::WriteFailed:
            break;
    }
    return messages.writeBackFailed;
}

}  // namespace tollvane::engine
