#pragma once
// Where the lines of a text end, the one rule for every text file the program reads and writes
// (CONFIG.SYS, AUTOEXEC.BAT, the profile, the prefix settings): a line feed ends a line, and a
// carriage return right before it belongs to that line end; a carriage return that is the
// text's very last byte ends the last line too. Every other byte, a lone carriage return inside
// a line included, belongs to the line, so that a line that nobody changes is written back as
// it was read.

#include <string_view>
#include <vector>

namespace tollvane {

struct TextLine {
    std::string_view text;    // the line without its line end
    std::string_view ending;  // "\r\n", "\n", a last "\r", or empty for a last line without one
};

inline std::vector<TextLine> SplitTextLines(std::string_view text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            std::string_view last = text.substr(start);
            std::size_t cut = last.back() == '\r' ? last.size() - 1 : last.size();
            lines.push_back({last.substr(0, cut), last.substr(cut)});
            break;
        }
        std::size_t end = feed > start && text[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back({text.substr(start, end - start), text.substr(end, feed + 1 - end)});
        start = feed + 1;
    }
    return lines;
}

}  // namespace tollvane
