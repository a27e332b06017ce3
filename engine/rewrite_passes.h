#pragma once
// The two passes that every changing operation shares. Pass one writes the file's new text into
// the temporary file; pass two reads the temporary file back and puts its text in the place of
// the file as one step. Each step that can fail has the message of its operation.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/line_file.h"

namespace tollvane::engine {

// Which write a line of the new text is, for the message when it fails.
enum class LineRole {
    FirstLine,  // a line put in front of the whole file
    Copied,     // a line of the file, as it was or replaced
    Appended,   // a statement added after the file's last line
};

struct NewLine {
    std::string text;
    bool withEnd = true;
    LineRole role = LineRole::Copied;
};

// The messages of one operation, in the order its steps are met.
struct RewriteMessages {
    const char* fileCannotBeRead;
    const char* tempCannotBeOpenedForWriting;
    const char* firstLineWriteFailed;
    const char* copiedLineWriteFailed;
    const char* appendedLineWriteFailed;
    const char* tempCannotBeRead;
    const char* fileCannotBeOpenedForWriting;
    const char* writeBackFailed;
};

// Makes the new text from the lines of the file.
using NewTextBuilder = std::function<std::vector<NewLine>(const TextLines&)>;

// Runs both passes over `file` with `temp` as the temporary file.
ResultText RewriteThroughTemp(const std::string& file, const std::string& temp,
                              const RewriteMessages& messages, const NewTextBuilder& build);

// Writes `lines` into `path`, created or emptied. Fails with the message of the first failed
// step: opening, or the write of a line of the given role. A failure at closing counts as a
// failure of the last write. `path` is not opened when it names the file `readFrom` (a host
// path) that the lines came from: emptying it would destroy the only copy of its text.
ResultText WriteLinesToFile(const std::string& path, const std::vector<NewLine>& lines,
                            const RewriteMessages& messages, const std::string& readFrom);

// The lines of the file as they are, each with its own line end.
std::vector<NewLine> UnchangedLines(const TextLines& text);

// `first` as a new first line with its line end, then the lines of the file as they are.
std::vector<NewLine> WithFirstLine(std::string first, const TextLines& text);

}  // namespace tollvane::engine
