// Changing statements through the temporary file: replacing or appending, removing, and putting
// a line in front of the file; and the text copy of a file.

#include "engine/engine.h"
#include "engine/line_file.h"
#include "engine/line_match.h"
#include "engine/rewrite_passes.h"

using tollvane::engine::BeginsWithKey;
using tollvane::engine::LineRole;
using tollvane::engine::NewLine;
using tollvane::engine::RewriteMessages;
using tollvane::engine::RewriteThroughTemp;
using tollvane::engine::TextLines;
using tollvane::engine::UnchangedLines;
using tollvane::engine::WithFirstLine;

namespace {

// The messages differ between the operations in wording and capitals; users and scripts know
// them as they are.
constexpr RewriteMessages kWriteMessages{
    "Error",
    "Error",
    "",
    "Error during write of Temp file.",
    "Error writing new entry to temp file.",
    "Error",
    "Error",
    "Error writing entry to file.",
};

constexpr RewriteMessages kDeleteMessages{
    "Error opening file for reading.",
    "Error opening temp file for writing.",
    "",
    "Error during write of Temp file.",
    "",
    "Error Opening temp file for reading.",
    "Error deleting entry from file.",
    "Error during write of File.",
};

constexpr RewriteMessages kPrependMessages{
    "Error", "Error", "Error during write of Temp file.", "Error during write of Temp file.", "",
    "Error", "Error", "Error writing entry to file.",
};

constexpr RewriteMessages kCopyMessages{
    "Error", "Error opening temp file for writing.", "", "Error writing line to file.", "", "", "",
    "",
};

}  // namespace

ResultText WriteSetting(const std::string& file, const std::string& temp, const std::string& key,
                        const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const TextLines& old) {
        std::vector<NewLine> lines = UnchangedLines(old);
        bool found = false;
        for (NewLine& line : lines) {
            if (BeginsWithKey(line.text, key)) {
                line.text = key + value;
                line.withEnd = true;
                found = true;
            }
        }
        if (!found) {
            // The statement stands on a line of its own, also after a last line without a
            // line end.
            if (!lines.empty()) {
                lines.back().withEnd = true;
            }
            lines.push_back({key + value, true, LineRole::Appended});
        }
        return lines;
    });
}

ResultText DeleteSetting(const std::string& file, const std::string& temp, const std::string& key) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const TextLines& old) {
        std::vector<NewLine> lines;
        for (NewLine& line : UnchangedLines(old)) {
            if (!BeginsWithKey(line.text, key)) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    });
}

ResultText PrependLine(const std::string& file, const std::string& temp, const std::string& key,
                       const std::string& value) {
    return RewriteThroughTemp(file, temp, kPrependMessages, [&](const TextLines& old) {
        return WithFirstLine(key + value, old);
    });
}

ResultText CopyTextFile(const std::string& source, const std::string& destination) {
    std::string sourceHost = tollvane::engine::HostPathOf(source);
    TextLines text;
    if (sourceHost.empty() ||
        tollvane::engine::ReadTextFile(sourceHost, text) != tollvane::engine::ReadOutcome::Read) {
        // A copy that stopped at a read error would pass for a complete one.
        return kCopyMessages.fileCannotBeRead;
    }
    return tollvane::engine::WriteLinesToFile(destination, UnchangedLines(text), kCopyMessages,
                                              sourceHost);
}
