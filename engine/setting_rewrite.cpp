// Changing statements through the temporary file: replacing or appending, removing, and putting
// a line in front of the file; and the text copy of a file.

#include "engine/engine.h"
#include "engine/line_file.h"
#include "engine/line_match.h"
#include "engine/rewrite_passes.h"

using tollvane::engine::FileText;
using tollvane::engine::Guard;
using tollvane::engine::NewText;
using tollvane::engine::RewriteMessages;
using tollvane::engine::RewriteThroughTemp;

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
    "Error writing entry to file.",
};

constexpr RewriteMessages kDeleteMessages{
    "Error opening file for reading.",
    "Error opening temp file for writing.",
    "",
    "Error during write of Temp file.",
    "",
    "Error deleting entry from file.",
    "Error during write of File.",
};

constexpr RewriteMessages kPrependMessages{
    "Error", "Error", "Error during write of Temp file.", "Error during write of Temp file.",
    "",      "Error", "Error writing entry to file.",
};

constexpr RewriteMessages kCopyMessages{
    "Error", "Error opening temp file for writing.", "", "Error writing line to file.", "", "", "",
};

}  // namespace

ResultText WriteSetting(const std::string& file, const std::string& temp, const std::string& key,
                        const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const FileText& old, NewText& text) {
        const std::vector<std::size_t> lines = old.LinesBeginningWith(key);
        for (const std::size_t i : lines) {
            // A line whose value is the value already stays as it is, its blanks and letters
            // included.
            if (tollvane::engine::ValueAfterKey(old.Line(i), key) != value) {
                text.Replace(i, key + value);
            }
        }
        if (lines.empty()) {
            // The statement stands on a line of its own, also after a last line without a
            // line end.
            text.Append(key + value);
        }
    });
}

ResultText DeleteSetting(const std::string& file, const std::string& temp, const std::string& key) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const FileText& old, NewText& text) {
        for (const std::size_t i : old.LinesBeginningWith(key)) {
            text.Drop(i);
        }
    });
}

ResultText PrependLine(const std::string& file, const std::string& temp, const std::string& key,
                       const std::string& value) {
    return RewriteThroughTemp(
        file, temp, kPrependMessages,
        [&](const FileText&, NewText& text) { text.PutFirst(key + value); }, Guard::None);
}

ResultText CopyTextFile(const std::string& source, const std::string& destination) {
    // The destination is written through the same replace as a changed file, so that a copy
    // that fails (a full disk) leaves an older backup whole.
    return tollvane::engine::CopyThroughReplace(source, destination, kCopyMessages);
}
