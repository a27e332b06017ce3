/*
 * Splits a file's bytes into lines and compares, edits or describes them, so that a failing
 * scenario can name the line and line end that differ. RawLines and FindLine share one rule: a
 * line feed ends a line, and one carriage return before it belongs to the line end.
 * CompareFileBytes splits into lines after the plain comparison has found a difference;
 * ApplyLineEdit works on a copy of the raw bytes, so the line ends of untouched lines stay as they
 * are. No state is kept between calls.
 */
#include "tests/scenario_runner/file_checks.h"

#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

namespace {

constexpr std::size_t kLinesShown = 12;

struct RawLine {
    std::string text;
    std::string ending;  // "CR LF", "LF" or "no line end"
};

std::vector<RawLine> RawLines(const std::string& bytes) {
    std::vector<RawLine> lines;
    std::size_t start = 0;
    // A line feed at the very end leaves start equal to the size, so no empty last line is added:
    // "a\r\nb\n" gives "a" with CR LF and "b" with LF. Empty bytes give no lines.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back({bytes.substr(start), "no line end"});
            break;
        }
        std::string text = bytes.substr(start, end - start);
        std::string ending = "LF";
        // One carriage return is taken at most: "a\r\r\n" keeps "a\r" as its text.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            ending = "CR LF";
        }
        lines.push_back({std::move(text), std::move(ending)});
        start = end + 1;
    }
    return lines;
}

// Where the first line that reads `wanted` lies: its text from `start` for `length` bytes, and
// its line end up to `next`.
struct LinePlace {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t next = 0;
};

std::optional<LinePlace> FindLine(const std::string& bytes, const std::string& wanted) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        // Begins as if the rest of the bytes were one line without a line end; a line feed narrows
        // it. In "ab\r\ncd" the feed is at 3, so length becomes 3, then 2 without the carriage
        // return, and next is 4.
        LinePlace place{start, bytes.size() - start, bytes.size()};
        if (feed != std::string::npos) {
            place.length = feed - start;
            place.next = feed + 1;
            // On an empty line bytes[feed - 1] would be the line feed of the line before, or lie
            // before the first byte.
            if (place.length > 0 && bytes[feed - 1] == '\r') {
                --place.length;
            }
        }
        if (bytes.compare(place.start, place.length, wanted) == 0) {
            return place;
        }
        start = place.next;
    }
    return std::nullopt;
}

std::string Describe(const RawLine& line) {
    return Quoted(line.text) + " ending with " + line.ending;
}

}  // namespace

std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (RawLine& line : RawLines(bytes)) {
        lines.push_back(std::move(line.text));
    }
    return lines;
}

std::string CompareFileBytes(const std::string& name, const std::string& actual,
                             const std::string& expected) {
    if (actual == expected) {
        return "";
    }
    const std::vector<RawLine> is = RawLines(actual);
    const std::vector<RawLine> want = RawLines(expected);
    // Runs to the end of the longer list, so both size checks must come before is[i] and want[i]
    // are read together.
    for (std::size_t i = 0; i < is.size() || i < want.size(); ++i) {
        const std::string where = name + " line " + std::to_string(i + 1);
        if (i >= is.size()) {
            return name + " has " + std::to_string(is.size()) + " lines, expected " +
                   std::to_string(want.size()) + ": line " + std::to_string(i + 1) + " " +
                   Describe(want[i]) + " is missing";
        }
        if (i >= want.size()) {
            return name + " has " + std::to_string(is.size()) + " lines, expected " +
                   std::to_string(want.size()) + ": line " + std::to_string(i + 1) + " " +
                   Describe(is[i]) + " is one too many";
        }
        if (is[i].text != want[i].text || is[i].ending != want[i].ending) {
            return where + " reads " + Describe(is[i]) + ", expected " + Describe(want[i]);
        }
    }
    return name + " differs from what was expected";  // not reached: equal lines, equal bytes
}

std::optional<std::string> BytesBelow(const std::string& bytes, long lines) {
    std::size_t start = 0;
    // Zero lines leave the bytes whole. One line of "a\nb" moves start to 2 and leaves "b"; two
    // give nullopt, because "b" has no line feed to step over.
    for (long i = 0; i < lines; ++i) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return bytes.substr(start);
}

std::optional<std::string> ApplyLineEdit(const std::string& bytes, const LineEdit& edit) {
    std::string result = bytes;
    if (edit.kind == LineEdit::Kind::Append) {
        if (!result.empty() && result.back() != '\n') {
            result += "\r\n";
        }
        return result + edit.line + "\r\n";
    }
    const std::optional<LinePlace> place = FindLine(bytes, edit.line);
    if (!place) {
        return std::nullopt;
    }
    if (edit.kind == LineEdit::Kind::Replace) {
        result.replace(place->start, place->length, edit.replacement);
    } else {
        // Erasing up to next takes the line end along, so no empty line stays behind.
        result.erase(place->start, place->next - place->start);
    }
    return result;
}

std::string ShowLines(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return "it is empty";
    }
    if (lines.size() > kLinesShown) {
        return "it has " + std::to_string(lines.size()) + " lines";
    }
    std::string shown = "its lines: ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        shown += (i == 0 ? "" : ", ") + Quoted(lines[i]);
    }
    return shown;
}

}  // namespace scenario
