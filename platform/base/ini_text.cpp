/*
 * Reads and edits INI text held in memory, touching no file. Parse splits the text into lines and
 * Classify sorts each into section, key or other. FindIniValue returns the first matching key's
 * value from those lines. SetIniValue makes two passes over them: the first looks for the key and
 * the place for a new one, the second rebuilds the text. No state is kept between calls, so each
 * call parses afresh.
 */
#include "platform/base/ini_text.h"

#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"
#include "platform/base/text_lines.h"

namespace tollvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class LineKind { Other, Section, Key };

// The views own no characters: what they point at must outlive the line, which is why FindIniValue
// hands back a copy of the value.
struct IniLine {
    TextLine line;
    LineKind kind = LineKind::Other;
    std::string_view name;  // the section of a section line, the key of a key line
    std::string_view value;
    std::string_view section;  // the section that the line stands in
};

IniLine Classify(const TextLine& line, bool first) {
    IniLine result;
    result.line = line;
    std::string_view content = line.text;
    if (first && content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        content.remove_prefix(kByteOrderMark.size());
    }
    std::string_view rest = content;
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() == ';' || rest.front() == '#') {
        return result;
    }
    // Decided before the search for "=", so "[a=b]" is a section. Without a "]" the line is
    // ignored, even with a "=" in it; text after the first "]" is ignored too.
    if (rest.front() == '[') {
        std::size_t close = rest.find(']');
        if (close != std::string_view::npos) {
            result.kind = LineKind::Section;
            result.name = TrimmedBlanks(rest.substr(1, close - 1));
        }
        return result;
    }
    // The first "=" splits the line: " a = b=c" gives the key "a" and the value " b=c", its blank
    // kept.
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return result;
    }
    std::string_view key = TrimmedBlanks(content.substr(0, equals));
    if (!key.empty()) {
        result.kind = LineKind::Key;
        result.name = key;
        result.value = content.substr(equals + 1);
    }
    return result;
}

std::vector<IniLine> Parse(std::string_view text) {
    std::vector<IniLine> lines;
    // Empty until the first section line, so keys above it belong to the empty name, which
    // FindIniValue and SetIniValue both refuse.
    std::string_view section;
    for (const TextLine& line : SplitTextLines(text)) {
        IniLine classified = Classify(line, lines.empty());
        if (classified.kind == LineKind::Section) {
            section = classified.name;
        }
        classified.section = section;
        lines.push_back(classified);
    }
    return lines;
}

bool SameName(std::string_view a, std::string_view b, IniNames names) {
    return names == IniNames::Exact ? a == b : EqualsIgnoringCase(a, b);
}

bool HasLineBreakOrNul(std::string_view text) {
    // The length 3 is needed: built from the bare literal, the view would end before the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Classify trims names, so one written with blanks around it would never be found again under that
// name.
bool WritableName(std::string_view name) {
    return !name.empty() && !HasLineBreakOrNul(name) && TrimmedBlanks(name).size() == name.size();
}

// The line end of new lines: that of the first line with a line feed, else a line feed.
std::string_view LineEndOf(const std::vector<IniLine>& lines) {
    for (const IniLine& line : lines) {
        if (!line.line.ending.empty() && line.line.ending.back() == '\n') {
            return line.line.ending;
        }
    }
    return "\n";
}

}  // namespace

bool IsIniText(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key, IniNames names) {
    if (!IsIniText(text) || section.empty() || key.empty()) {
        return std::nullopt;
    }
    for (const IniLine& line : Parse(text)) {
        if (line.kind == LineKind::Key && SameName(line.name, key, names) &&
            SameName(line.section, section, names)) {
            return std::string(line.value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
    // A key "a=b" would read back as "a", and a section "a]b" as "a".
    if (!IsIniText(text) || !WritableName(section) || !WritableName(key) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
        key.front() == '[' || key.front() == ';' || key.front() == '#' ||
        HasLineBreakOrNul(value)) {
        return std::nullopt;
    }
    const std::vector<IniLine> lines = Parse(text);
    const std::string ending(LineEndOf(lines));
    const std::string keyText = std::string(key) + "=" + std::string(value);

    bool replaced = false;
    // A new key goes after the last key of the first section of its name, or right after that
    // section's line when it has no keys yet.
    std::optional<std::size_t> insertAfter;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.kind == LineKind::Key && line.name == key && line.section == section) {
            replaced = true;
        }
        if (line.kind == LineKind::Section) {
            // Once insertAfter is set, a later section of the same name no longer counts. In
            // "[a]", "x=1", "[b]", a new key for "a" makes insertAfter 0, then 1, and goes in
            // before "[b]".
            inFirstSection = !insertAfter && line.name == section;
            if (inFirstSection) {
                insertAfter = i;
            }
        } else if (inFirstSection && line.kind == LineKind::Key) {
            insertAfter = i;
        }
    }

    std::vector<std::string> added;
    // One past the line to insert after; the default puts a new section behind the last line.
    std::size_t at = lines.size();
    if (!replaced) {
        if (insertAfter) {
            at = *insertAfter + 1;
        } else {
            added.push_back("[" + std::string(section) + "]" + ending);
        }
        added.push_back(keyText + ending);
    }

    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        // Every line of the key takes the new value, so that no older one can stand.
        const bool ofTheKey =
            line.kind == LineKind::Key && line.name == key && line.section == section;
        const std::string_view lineEnd = line.line.ending;
        std::string kept;
        if (ofTheKey) {
            // The key's own start (blanks, a byte order mark) goes; its line end stays.
            kept = keyText;
            // The stored line text still holds the mark, which Classify skips only in its own
            // view.
            if (i == 0 && line.line.text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
                kept = std::string(kByteOrderMark) + kept;
            }
        } else {
            kept = std::string(line.line.text);
        }
        result += kept;
        // Otherwise "x=1" at the end of the text would run together with the added "y=2" as
        // "x=1y=2".
        if (!added.empty() && i + 1 == at && (lineEnd.empty() || lineEnd == "\r")) {
            // Lines follow now: the last line's end is made whole.
            result += lineEnd.empty() ? ending : std::string("\r\n");
        } else {
            result += lineEnd;
        }
        if (i + 1 == at) {
            for (const std::string& newLine : added) {
                result += newLine;
            }
        }
    }
    // With no lines the loop above never runs, so the new section and its key are written here.
    if (lines.empty()) {
        for (const std::string& line : added) {
            result += line;
        }
    }
    return result;
}

}  // namespace tollvane
