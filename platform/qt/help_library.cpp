#include "platform/qt/help_library.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tollvane {

namespace {

constexpr const char* kFirstLine = "TOLV.HLP 1";
constexpr const char* kPanelPrefix = "@panel ";
constexpr const char* kItemPrefix = "- ";
constexpr const char* kHeadingPrefix = "## ";
// U+2060 WORD JOINER in UTF-8: no line break on either side, and nothing shows.
constexpr const char* kWordJoiner = "\xE2\x81\xA0";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<ULONG> PanelNumber(const std::string& line) {
    const std::string number = line.substr(std::char_traits<char>::length(kPanelPrefix));
    ULONG value = 0;
    const char* begin = number.data();
    const char* end = number.data() + number.size();
    const auto [rest, failure] = std::from_chars(begin, end, value);
    if (number.empty() || failure != std::errc() || rest != end) {
        return std::nullopt;
    }
    return value;
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The text of a paragraph or list item with its drive letters kept together: the desktop would
// break a line after the colon of "C:\CONFIG.SYS" or "/CACHE:64", which reads as two words.
// A colon followed by a space ("Note: ...") still ends a word.
std::string KeptTogether(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] != ' ') {
            out += kWordJoiner;
        }
    }
    return out;
}

std::string Shown(const std::string& text) {
    return Escaped(KeptTogether(text));
}

}  // namespace

std::optional<HelpLibrary> ParseHelpLibrary(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& reason) -> std::optional<HelpLibrary> {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty() || lines[0] != kFirstLine) {
        return fail("the first line is not \"TOLV.HLP 1\"");
    }
    HelpLibrary library;
    HelpPanel* panel = nullptr;
    bool titled = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (StartsWith(line, kPanelPrefix)) {
            if (panel != nullptr && !titled) {
                return fail("a panel has no title, before line " + std::to_string(i + 1));
            }
            const std::optional<ULONG> number = PanelNumber(line);
            if (!number) {
                return fail("line " + std::to_string(i + 1) + " names no panel number");
            }
            const auto [at, inserted] = library.emplace(*number, HelpPanel{});
            if (!inserted) {
                return fail("panel " + std::to_string(*number) + " is there twice");
            }
            panel = &at->second;
            titled = false;
            continue;
        }
        if (panel == nullptr) {
            if (IsBlank(line)) {
                continue;
            }
            return fail("line " + std::to_string(i + 1) + " stands before the first panel");
        }
        if (!titled) {
            if (IsBlank(line)) {
                return fail("a panel has no title, at line " + std::to_string(i + 1));
            }
            panel->title = line;
            titled = true;
            continue;
        }
        panel->lines.push_back(line);
    }
    if (panel != nullptr && !titled) {
        return fail("the last panel has no title");
    }
    return library;
}

std::optional<HelpLibrary> LoadHelpLibrary(const std::string& hostPath, std::string* error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read " + hostPath;
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + hostPath;
        }
        return std::nullopt;
    }
    return ParseHelpLibrary(text.str(), error);
}

std::string HelpPanelHtml(const HelpPanel& panel) {
    std::string html = "<h2>" + Escaped(panel.title) + "</h2>\n";
    std::string paragraph;
    bool inList = false;
    auto endParagraph = [&] {
        if (!paragraph.empty()) {
            html += "<p>" + Shown(paragraph) + "</p>\n";
            paragraph.clear();
        }
    };
    auto endList = [&] {
        if (inList) {
            html += "</ul>\n";
            inList = false;
        }
    };
    for (const std::string& line : panel.lines) {
        if (IsBlank(line)) {
            endParagraph();
            endList();
        } else if (StartsWith(line, kHeadingPrefix)) {
            endParagraph();
            endList();
            html += "<h3>" + Escaped(line.substr(3)) + "</h3>\n";
        } else if (StartsWith(line, kItemPrefix)) {
            endParagraph();
            if (!inList) {
                html += "<ul>\n";
                inList = true;
            }
            html += "<li>" + Shown(line.substr(2)) + "</li>\n";
        } else if (inList) {
            // A line right under a list item goes on with that item.
            html.insert(html.size() - std::char_traits<char>::length("</li>\n"), " " + Shown(line));
        } else {
            if (!paragraph.empty()) {
                paragraph += ' ';
            }
            paragraph += line;
        }
    }
    endParagraph();
    endList();
    return html;
}

}  // namespace tollvane
