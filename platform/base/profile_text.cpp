/*
 * Looks up and changes keys in a profile held in memory as text. Parse cuts the text at line
 * feeds, Classify marks each piece as section, key or other, and lookup and change then match a
 * line by its kind, its name and the section recorded beside it. A change edits the raw lines and
 * joins them again instead of building the text from names and values, which keeps comments and
 * unrecognised lines. No state outlives a call; the text is parsed afresh for each one.
 */
#include "platform/base/profile_text.h"

#include <vector>

#include "platform/base/blanks.h"

namespace tollvane {

namespace {

enum class LineKind { Other, Section, Key };

struct ProfileLine {
    std::string raw;  // the line as it stands, without its line feed
    LineKind kind = LineKind::Other;
    std::string name;  // the application of a section line, the key of a key line
    // Counted within raw, a byte order mark included; meaningful for key lines only.
    std::size_t valueStart = 0;
    bool hadLineFeed = false;
};

// Cuts one carriage return at most and only at the end, so offsets into the content are also
// offsets into raw. The view points into the caller's string.
std::string_view Content(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    return raw;
}

// Expects a fresh line with raw filled in: the early returns leave kind at Other.
void Classify(ProfileLine& line, bool first) {
    std::string_view content = Content(line.raw);
    std::size_t offset = 0;
    if (first && content.substr(0, 3) == "\xEF\xBB\xBF") {  // a byte order mark some editors add
        offset = 3;
    }
    std::string_view rest = content.substr(offset);
    std::size_t lead = 0;
    while (lead < rest.size() && IsBlank(rest[lead])) {
        ++lead;
    }
    if (lead == rest.size() || rest[lead] == ';' || rest[lead] == '#') {
        return;
    }
    // The bracket is tested before "=", so "[a=b" without a closing bracket is no key. Text after
    // the bracket is not looked at: "[TOLV] x" opens TOLV.
    if (rest[lead] == '[') {
        std::size_t close = rest.find(']', lead + 1);
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = std::string(TrimmedBlanks(rest.substr(lead + 1, close - lead - 1)));
        }
        return;
    }
    std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    std::string_view key = TrimmedBlanks(rest.substr(0, equals));
    if (key.empty()) {
        return;
    }
    line.kind = LineKind::Key;
    line.name = std::string(key);
    // equals counts from after the byte order mark, so offset is added back: for "Key=1" the value
    // starts at 4, or at 7 behind a mark.
    line.valueStart = offset + equals + 1;
}

struct ParsedProfile {
    std::vector<ProfileLine> lines;
    // Runs parallel to lines, index for index; empty for lines before the first section.
    std::vector<std::string> sectionOf;  // the application each line stands under
    bool crlf = false;
};

ParsedProfile Parse(std::string_view text) {
    ParsedProfile parsed;
    bool styleKnown = false;
    std::size_t start = 0;
    std::string section;
    // Text that ends in a line feed gives no extra empty line, and empty text gives no lines at
    // all.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        ProfileLine line;
        if (end == std::string_view::npos) {
            line.raw = std::string(text.substr(start));
            start = text.size();
        } else {
            line.raw = std::string(text.substr(start, end - start));
            line.hadLineFeed = true;
            start = end + 1;
            // The first line feed settles the style for added lines, even when later lines end
            // differently.
            if (!styleKnown) {
                parsed.crlf = !line.raw.empty() && line.raw.back() == '\r';
                styleKnown = true;
            }
        }
        Classify(line, parsed.lines.empty());
        // Done before the push, so that a section line stands under its own name.
        if (line.kind == LineKind::Section) {
            section = line.name;
        }
        parsed.sectionOf.push_back(section);
        parsed.lines.push_back(std::move(line));
    }
    return parsed;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The length is given because a plain literal would end at its NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool WritableName(std::string_view name) {
    // Classify trims names, so one with blanks at its edges would never be found again.
    return !name.empty() && !HasLineBreakOrNul(name) && TrimmedBlanks(name).size() == name.size();
}

}  // namespace

bool IsTextProfile(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view application,
                                            std::string_view key) {
    // Keys above the first section are recorded under an empty name; refusing an empty application
    // keeps them from matching.
    if (!IsTextProfile(text) || application.empty() || key.empty()) {
        return std::nullopt;
    }
    ParsedProfile parsed = Parse(text);
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        const ProfileLine& line = parsed.lines[i];
        if (line.kind == LineKind::Key && line.name == key && parsed.sectionOf[i] == application) {
            return std::string(Content(line.raw).substr(line.valueStart));
        }
    }
    return std::nullopt;
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view application,
                                           std::string_view key, std::string_view value) {
    // These names would read back as something else: Classify ends an application at the first "]"
    // and a key at the first "=", and takes a leading "[", ";" or "#" for a section or a comment.
    if (!IsTextProfile(text) || !WritableName(application) || !WritableName(key) ||
        application.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#' || HasLineBreakOrNul(value)) {
        return std::nullopt;
    }
    ParsedProfile parsed = Parse(text);
    // Only the carriage return; the line feed comes when the lines are joined.
    const std::string ending = parsed.crlf ? "\r" : "";
    const std::string keyLine = std::string(key) + "=" + std::string(value) + ending;

    bool replaced = false;
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        ProfileLine& line = parsed.lines[i];
        if (line.kind == LineKind::Key && line.name == key && parsed.sectionOf[i] == application) {
            // Every line of the key takes the new value, so that no older one can stand.
            bool lineCrlf = !line.raw.empty() && line.raw.back() == '\r';
            // The line keeps its own kind of line end, which in a mixed file may differ from the
            // style for new lines.
            line.raw = std::string(key) + "=" + std::string(value) + (lineCrlf ? "\r" : "");
            replaced = true;
        }
    }
    // A new key goes after the last key of the first section of its application, or right
    // after that section's line when it has no keys yet.
    std::size_t insertAfter = std::string::npos;
    // With the lines "[A]", "x=1", ";note", "[B]", a new key for A gets insertAfter 1 and goes in
    // at 2, ahead of the note.
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        const ProfileLine& line = parsed.lines[i];
        if (insertAfter == std::string::npos) {
            if (line.kind == LineKind::Section && line.name == application) {
                insertAfter = i;
            }
        } else if (line.kind == LineKind::Section) {
            break;
        } else if (line.kind == LineKind::Key) {
            insertAfter = i;
        }
    }
    std::vector<std::string> lines;
    lines.reserve(parsed.lines.size() + 3);
    bool lastHadLineFeed = parsed.lines.empty() || parsed.lines.back().hadLineFeed;
    for (ProfileLine& line : parsed.lines) {
        lines.push_back(std::move(line.raw));
    }
    bool appendedAtEnd = false;
    if (!replaced) {
        std::vector<std::string> added;
        std::size_t at = lines.size();
        if (insertAfter != std::string::npos) {
            at = insertAfter + 1;
            added.push_back(keyLine);
        } else {
            added.push_back("[" + std::string(application) + "]" + ending);
            added.push_back(keyLine);
        }
        // Taken before the insertion, while lines still has its old size.
        appendedAtEnd = at == lines.size();
        if (appendedAtEnd && !lastHadLineFeed && !lines.empty() && parsed.crlf) {
            lines.back() += "\r";  // the old last line gets a whole line end of its own
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        result += lines[i];
        // Setting x to 2 in "[A]\nx=1" gives "[A]\nx=2", still without a final line feed; adding
        // y=2 instead gives "[A]\nx=1\ny=2\n".
        if (i + 1 < lines.size() || lastHadLineFeed || appendedAtEnd) {
            result += '\n';
        }
    }
    return result;
}

}  // namespace tollvane
