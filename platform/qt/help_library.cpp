/*
 * Reads the help text into a map of panels by number, searches it, and writes single panels as
 * HTML. LoadHelpLibrary hands a file's text to ParseHelpLibrary, which checks only the panel
 * structure and keeps the source lines raw. Their markup gets its meaning in HelpPanelHtml, where
 * Linked turns mentions of other panels into "panel:N" links; LinkedPanel turns such a link back
 * into the number.
 */
#include "platform/qt/help_library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "platform/base/atomic_file.h"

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
        // With its "\r" left on, the first line of a CRLF file would not equal kFirstLine.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The whole rest of the line must be the number: "@panel 12" gives 12, while "@panel ", "@panel
// 12x", "@panel 12 " and a value too large for ULONG give nullopt. The caller has checked the
// prefix.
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

constexpr const char* kLinkScheme = "panel:";

// Bytes with the high bit set count as letters, since in UTF-8 they belong to characters outside
// ASCII.
bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || (c & 0x80) != 0;
}

// The other panels' titles, the longest first, so that "HPFS Cache" is found before a shorter
// title that it holds.
std::vector<std::pair<std::string, ULONG>> LinkTargets(const HelpLibrary* library, ULONG self) {
    std::vector<std::pair<std::string, ULONG>> targets;
    if (library == nullptr) {
        return targets;
    }
    for (const auto& [number, panel] : *library) {
        if (number != self && !panel.title.empty()) {
            targets.emplace_back(panel.title, number);
        }
    }
    // The sort keeps titles of equal length in panel order, so of two panels with the same title
    // the lower number gets the link.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return targets;
}

// The text as Shown gives it, with the mentions of other panels as links to them. `item`: the
// text of a list item, whose first words before a colon may name a panel.
std::string Linked(const std::string& text,
                   const std::vector<std::pair<std::string, ULONG>>& targets, bool item) {
    if (targets.empty()) {
        return Shown(text);
    }
    // Titles are looked for in the raw text and each piece is escaped afterwards; in escaped text
    // a title such as "Files & Folders" would no longer match. `plain` is where the text not yet
    // written starts.
    std::string html;
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A mention starts only at the start of a word, so "Cache" is not found inside
        // "DiskCache".
        if (at > 0 && IsWordCharacter(text[at - 1])) {
            continue;
        }
        for (const auto& [title, number] : targets) {
            if (text.compare(at, title.size(), title) != 0) {
                continue;
            }
            // Seven characters are enough for " dialog", the longest of the endings. The ending
            // only decides and stays outside the link.
            const std::string after = text.substr(at + title.size(), 7);
            const bool named = after.rfind(" page", 0) == 0 || after.rfind(" dialog", 0) == 0 ||
                               (item && at == 0 && after.rfind(":", 0) == 0);
            if (!named) {
                continue;
            }
            html += Shown(text.substr(plain, at - plain));
            html += "<a href=\"" + std::string(kLinkScheme) + std::to_string(number) + "\">" +
                    Escaped(title) + "</a>";
            // "Shell" found at 4 sets `at` to 8 and `plain` to 9, and the loop's own step goes on
            // at 9, so no link starts inside another.
            at += title.size() - 1;
            plain = at + 1;
            break;
        }
    }
    return html + Shown(text.substr(plain));
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// Goes through the lines once, with `panel` as the panel being filled and `titled` telling whether
// its title has been read. The first problem ends the parse, and no partial library comes back.
// The first line alone gives an empty library.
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
            // A std::map never moves its elements, so the pointer stays good while later panels
            // are added.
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
        // Blank lines are kept, because HelpPanelHtml ends paragraphs and lists at them.
        panel->lines.push_back(line);
    }
    // The check at a panel line cannot catch the last panel, which has none after it.
    if (panel != nullptr && !titled) {
        return fail("the last panel has no title");
    }
    return library;
}

std::optional<HelpLibrary> LoadHelpLibrary(const std::string& hostPath, std::string* error) {
    // Only an ordinary file is read, and never with a blocking open: a pipe or a device at the
    // library's place is no library.
    std::error_code status;
    const std::optional<std::string> text = std::filesystem::is_regular_file(hostPath, status)
                                                ? tollvane::ReadWholeFile(hostPath)
                                                : std::nullopt;
    if (!text) {
        if (error != nullptr) {
            *error = "cannot read " + hostPath;
        }
        return std::nullopt;
    }
    return ParseHelpLibrary(*text, error);
}

// The number must fill the link after the scheme: "panel:5" gives 5, "panel:" and "panel:5x" give
// nullopt.
std::optional<ULONG> LinkedPanel(const std::string& link) {
    if (!StartsWith(link, kLinkScheme)) {
        return std::nullopt;
    }
    const std::string number = link.substr(std::char_traits<char>::length(kLinkScheme));
    ULONG value = 0;
    const auto [rest, failure] =
        std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || failure != std::errc() || rest != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

// Each word is looked for as a piece of text, so "cache" also finds "caches"; the words may stand
// in any order and on different lines.
std::vector<ULONG> FindPanels(const HelpLibrary& library, const std::string& words) {
    std::vector<std::string> wanted;
    std::istringstream in(LowerAscii(words));
    for (std::string word; in >> word;) {
        wanted.push_back(word);
    }
    std::vector<ULONG> found;
    if (wanted.empty()) {
        return found;
    }
    for (const auto& [number, panel] : library) {
        std::string text = LowerAscii(panel.title);
        for (const std::string& line : panel.lines) {
            // The "\n" keeps a word from matching across two lines: "hard" above "disk" is no
            // match for "harddisk", as the searched words hold no white space.
            text += "\n" + LowerAscii(line);
        }
        if (std::all_of(wanted.begin(), wanted.end(), [&text](const std::string& word) {
                return text.find(word) != std::string::npos;
            })) {
            found.push_back(number);
        }
    }
    return found;
}

// Collects plain lines in `paragraph` and writes list items at once. A paragraph and a list are
// never open together: an item first ends the paragraph, and a plain line under an item joins the
// item.
std::string HelpPanelHtml(const HelpPanel& panel, const HelpLibrary* library, ULONG self) {
    const std::vector<std::pair<std::string, ULONG>> targets = LinkTargets(library, self);
    std::string html = "<h2>" + Escaped(panel.title) + "</h2>\n";
    std::string paragraph;
    bool inList = false;
    auto endParagraph = [&] {
        if (!paragraph.empty()) {
            html += "<p>" + Linked(paragraph, targets, false) + "</p>\n";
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
            // The continuation branch below counts on the HTML ending in exactly "</li>\n" while a
            // list is open, and puts its text before that.
            html += "<li>" + Linked(line.substr(2), targets, true) + "</li>\n";
        } else if (inList) {
            // A line right under a list item goes on with that item.
            html.insert(html.size() - std::char_traits<char>::length("</li>\n"),
                        " " + Linked(line, targets, false));
        } else {
            // Lines are joined before Linked sees them, so a title broken over two lines, "HPFS"
            // and "Cache page", is still found.
            if (!paragraph.empty()) {
                paragraph += ' ';
            }
            paragraph += line;
        }
    }
    // The source may end without a blank line, so what is still open is closed here.
    endParagraph();
    endList();
    return html;
}

}  // namespace tollvane
