#pragma once
// The two passes that every changing operation shares, under the file's lock from the start of
// pass one to the end of pass two. Pass one reads the file whole (the cached text while the file
// is unchanged, file_cache.h) and builds its new text; when that is the file's
// text byte for byte, nothing is written and the change succeeds. Otherwise pass one writes the
// new text into the temporary file, which is made anew for each operation (a left-over one of
// ours removed first, never one opened through a link), and pass two puts the same new text in
// the place of the file as one step, if the file is still the one that pass one read. Each step
// that can fail has the message of its operation, and leaves the detail of the failure for
// LastFailureDetail. A change of a statement, while an ExpectedStatementScope of its file lives,
// first checks under the lock that the statement still reads as expected.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/change_walk.h"
#include "engine/engine.h"
#include "engine/line_file.h"

namespace tollvane::engine {

// The new text of a change, as what it does to the file's lines: the lines it replaces or drops
// (in the order of the file), a line it puts in front of the whole file, and a statement it
// appends after the last line. Every other line, and the file's tail, stays as it was read;
// line ends are as WalkChange (change_walk.h) gives them.
class NewText {
  public:
    // Line `index` of the file becomes `text`, with the line's own line end; calls go in the
    // order of lines.
    void Replace(std::size_t index, std::string text);
    // Line `index` of the file is left out.
    void Drop(std::size_t index);
    void PutFirst(std::string text) { first_ = std::move(text); }
    void Append(std::string text) { appended_ = std::move(text); }

    using Edit = LineEdit;
    const std::vector<Edit>& edits() const { return edits_; }
    const std::optional<std::string>& first() const { return first_; }
    const std::optional<std::string>& appended() const { return appended_; }

  private:
    std::vector<Edit> edits_;
    std::deque<std::string> made_;  // the replacing texts, where the edits' views stay valid
    std::optional<std::string> first_;
    std::optional<std::string> appended_;
};

// The messages of one operation, in the order its steps are met.
struct RewriteMessages {
    const char* fileCannotBeRead;
    const char* tempCannotBeOpenedForWriting;
    const char* firstLineWriteFailed;
    const char* copiedLineWriteFailed;
    const char* appendedLineWriteFailed;
    const char* fileCannotBeOpenedForWriting;
    const char* writeBackFailed;
};

// Says what the change does to the lines of the file. A change may run it twice (on the cached
// text without the lock, to tell a change that writes nothing, and on the text read under the
// lock), so it must be pure: it depends on `old` alone and changes nothing else.
using NewTextBuilder = std::function<void(const FileText& old, NewText& text)>;

// Whether a change is one of a statement, which an ExpectedStatementScope guards.
enum class Guard { None, ExpectedStatement };

// Runs both passes over `file` with `temp` as the temporary file.
ResultText RewriteThroughTemp(const std::string& file, const std::string& temp,
                              const RewriteMessages& messages, const NewTextBuilder& build,
                              Guard guard = Guard::ExpectedStatement);

// The text copy of `source` into `destination`, put in place as one step.
ResultText CopyThroughReplace(const std::string& source, const std::string& destination,
                              const RewriteMessages& messages);
}  // namespace tollvane::engine
