#pragma once
// The order and the line ends of the lines that a change writes (rewrite_passes.cpp writes the
// temporary file and the new file through it, so that both come out byte for byte alike).
//
// A line that the change does not replace keeps its bytes and its line end; a replaced line
// takes the line end of the line it replaces (none, for a last line without one); a line put
// first or appended takes the text's NewLineEnd. A last line that has no line end, or whose line
// end is a last carriage return, gains NewLineEnd when a line is appended after it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_file.h"

namespace tollvane::engine {

// Which write a line of the new text is, for the message when it fails.
enum class LineRole {
    FirstLine,  // a line put in front of the whole file
    Copied,     // a line of the file, as it was or replaced
    Appended,   // a statement added after the file's last line
};

// A line of the new text that is not a line of the old one.
inline constexpr std::size_t kNewLine = static_cast<std::size_t>(-1);

// Goes through the new text of a change in order: `line(text, ending, oldIndex, role)` for a line
// written by itself (`oldIndex` the old line it is, unchanged, or kNewLine for a line put first,
// appended or replacing one), `run(from, to)` for old lines written exactly as they were read,
// their line ends included, and `tail(bytes)` for the text's Ctrl-Z and what follows. Each
// returns false to stop the walk; the walk returns false when one did.
template <typename Line, typename Run, typename Tail>
bool WalkChange(const FileText& old, const std::optional<std::string>& first,
                const std::vector<LineEdit>& edits, const std::optional<std::string>& appended,
                Line line, Run run, Tail tail) {
    const std::string_view newEnd = old.NewLineEnd();
    if (first && !line(std::string_view(*first), newEnd, kNewLine, LineRole::FirstLine)) {
        return false;
    }
    const std::size_t count = old.LineCount();
    // The last line is followed by the appended one: it must end in a line end that stays one.
    const bool lastGains = appended.has_value() && count > 0 &&
                           (old.EndingOf(count - 1) == FileText::Ending::None ||
                            old.EndingOf(count - 1) == FileText::Ending::Cr);
    auto endingOf = [&](std::size_t index) {
        return lastGains && index + 1 == count ? newEnd : old.EndingBytes(index);
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < count;) {
        if (next < edits.size() && edits[next].index == i) {
            const LineEdit& edit = edits[next++];
            if (!edit.drop && !line(edit.text, endingOf(i), kNewLine, LineRole::Copied)) {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t end = next < edits.size() ? edits[next].index : count;
        if (lastGains && end == count) {
            if (i + 1 < count && !run(i, count - 1)) {
                return false;
            }
            if (!line(old.Line(count - 1), newEnd, count - 1, LineRole::Copied)) {
                return false;
            }
        } else if (!run(i, end)) {
            return false;
        }
        i = end;
    }
    if (appended && !line(std::string_view(*appended), newEnd, kNewLine, LineRole::Appended)) {
        return false;
    }
    return tail(old.Tail());
}

}  // namespace tollvane::engine
