#pragma once
// Where the lines of a text end, the one rule for every text file the program reads and writes
// (CONFIG.SYS, AUTOEXEC.BAT, the profile, the prefix settings, the history's versions): a line
// feed ends a line, and a carriage return right before it belongs to that line end; a carriage
// return that is the text's very last byte ends the last line too. Every other byte, a lone
// carriage return inside a line included, belongs to the line, so that a line that nobody
// changes is written back as it was read.

#include <cstring>
#include <string_view>
#include <vector>

namespace tollvane {

struct TextLine {
    std::string_view text;    // the line without its line end
    std::string_view ending;  // "\r\n", "\n", a last "\r", or empty for a last line without one
};

// Calls `visit(TextLine)` for each line of `text` in order; the views point into `text`.
template <typename Visit>
void ForEachTextLine(std::string_view text, Visit&& visit) {
    const char* data = text.data();
    std::size_t start = 0;
    while (start < text.size()) {
        const void* found = std::memchr(data + start, '\n', text.size() - start);
        if (found == nullptr) {
            const std::size_t cut = text.back() == '\r' ? text.size() - 1 : text.size();
            visit(TextLine{text.substr(start, cut - start), text.substr(cut)});
            return;
        }
        const auto feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        const std::size_t end = feed > start && data[feed - 1] == '\r' ? feed - 1 : feed;
        visit(TextLine{text.substr(start, end - start), text.substr(end, feed + 1 - end)});
        start = feed + 1;
    }
}

inline std::vector<TextLine> SplitTextLines(std::string_view text) {
    std::vector<TextLine> lines;
    ForEachTextLine(text, [&lines](TextLine line) { lines.push_back(line); });
    return lines;
}

}  // namespace tollvane
