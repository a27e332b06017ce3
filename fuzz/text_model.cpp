/*
 * Works out, from a file's bytes and the rules alone, what a lookup must answer and which bytes a
 * change must leave. ParseModelText splits the bytes into lines, line ends and a tail. Lookups
 * match keys through Statement and KeyEndModel; an edit changes a list of Line that Outcome joins
 * again through ModelBytes, while a copy goes straight from parsing to joining. The model holds
 * nothing but its rules between calls, so the order of operations does not matter.
 */
#include "fuzz/text_model.h"

#include <functional>

namespace tollvane::fuzz {

namespace {

constexpr char kCtrlZ = '\x1a';

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A line that the engine writes itself must read back as that one line: a line feed would
// split it, a Ctrl-Z would end the text there, and a carriage return could join the line end.
bool CannotStandOnOneLine(std::string_view text) {
    return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

struct Line {
    std::string text;
    std::string ending;
    bool written = false;  // written by the operation (its bytes come from the caller)
};

// Needs one line end for each line, which ParseModelText ensures by adding to both lists together.
// The lines are copies, so `text` can still be asked for its line end and tail afterwards.
std::vector<Line> LinesOf(const ModelText& text) {
    std::vector<Line> lines;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        lines.push_back({text.lines[i], text.endings[i], false});
    }
    return lines;
}

// The line end of a line that an operation adds: the first "\r\n" or "\n" of the text.
std::string NewEnding(const ModelText& text) {
    // A last "\r" or a missing line end does not count: "A\nB\r\n" gives "\n", while "A\r" gives
    // "\r\n".
    for (const std::string& ending : text.endings) {
        if (ending == "\r\n" || ending == "\n") {
            return ending;
        }
    }
    return "\r\n";
}

// The new bytes of `lines`, or the message of the first written line that cannot be written.
ChangeOutcome Outcome(const std::vector<Line>& lines, const std::string& tail,
                      const std::function<const char*(std::size_t)>& failureOf) {
    ModelText result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only lines the operation wrote are checked. A line read from the file may rightly hold a
        // lone carriage return and must pass through unchanged.
        if (lines[i].written && CannotStandOnOneLine(lines[i].text)) {
            return {failureOf(i), std::nullopt};
        }
        result.lines.push_back(lines[i].text);
        result.endings.push_back(lines[i].ending);
    }
    result.tail = tail;
    return {"", ModelBytes(result)};
}

// A statement appended after the last line stands on a line of its own.
void Append(std::vector<Line>& lines, std::string text, const std::string& ending) {
    // Without a line end, "A=1" and an appended "B=2" would become the one line "A=1B=2". A last
    // "\r" is replaced too, because it ends a line only at the very end of the text and would
    // otherwise become a byte inside the joined line.
    if (!lines.empty() && (lines.back().ending.empty() || lines.back().ending == "\r")) {
        lines.back().ending = ending;
    }
    lines.push_back({std::move(text), ending, true});
}

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

// A text as the system reads a statement, in capitals, and for each of its characters (and for
// its end) the place in `text` it comes from.
std::string Statement(std::string_view text, std::vector<std::size_t>& places) {
    // For example, "set  a=1" with two blanks reads as "SET A=1", with the places 0, 1, 2, 3, 5,
    // 6, 7 and, for the end, 8.
    std::string read;
    places.clear();
    std::size_t i = 0;
    while (i < text.size() && IsBlankChar(text[i])) {
        ++i;
    }
    // The size test comes first so that text[i + 3] exists. A blank must follow the word, so
    // "SETUP=1" and a bare "SET" are read as ordinary text.
    if (text.size() > i + 3 && UpperAscii(text[i]) == 'S' && UpperAscii(text[i + 1]) == 'E' &&
        UpperAscii(text[i + 2]) == 'T' && IsBlankChar(text[i + 3])) {
        read = "SET ";
        places = {i, i + 1, i + 2, i + 3};
        i += 4;
        while (i < text.size() && IsBlankChar(text[i])) {
            ++i;
        }
    }
    for (; i < text.size(); ++i) {
        read.push_back(UpperAscii(text[i]));
        places.push_back(i);
    }
    // This extra place lets a key that takes up the whole line still have an end, which gives an
    // empty value.
    places.push_back(text.size());
    return read;
}

// What follows the key's statement in `line`, or nullopt.
std::optional<std::string> ValueModel(std::string_view line, std::string_view key) {
    const std::size_t end = KeyEndModel(line, key);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(line.substr(end));
}

}  // namespace

std::size_t KeyEndModel(std::string_view line, std::string_view key) {
    std::vector<std::size_t> places;
    std::vector<std::size_t> keyPlaces;
    // Key and line are read the same way, so blanks after "SET" may differ between them. With the
    // key "SET A=" and the line "set  a=1", the key reads as 6 characters and places[6] is 7,
    // where the value "1" begins. An empty key matches any line.
    const std::string read = Statement(line, places);
    const std::string readKey = Statement(key, keyPlaces);
    if (read.compare(0, readKey.size(), readKey) != 0 || read.size() < readKey.size()) {
        return std::string_view::npos;
    }
    return places[readKey.size()];
}

bool BeginsWithKeyModel(std::string_view line, std::string_view key) {
    return KeyEndModel(line, key) != std::string_view::npos;
}

std::string Capitals(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = UpperAscii(c);
    }
    return result;
}

ModelText ParseModelText(std::string_view bytes, const TextRules& rules) {
    ModelText text;
    std::size_t ctrlZ = bytes.find(kCtrlZ);
    // Without a Ctrl-Z the position is npos, and substr then takes all the bytes.
    std::string_view body = bytes.substr(0, ctrlZ);
    if (ctrlZ != std::string_view::npos && rules.keepTail) {
        text.tail = std::string(bytes.substr(ctrlZ));
    }
    // Declared outside the block because `body` becomes a view of it and is read until the
    // function returns.
    std::string cleaned;
    if (!rules.keepLoneCr) {
        for (char c : body) {
            if (c != '\r') {
                cleaned.push_back(c);
            }
        }
        body = cleaned;
    }
    std::size_t start = 0;
    // A line feed at the very end adds no empty line after it: "A\n" is one line, and an empty
    // text has none.
    while (start < body.size()) {
        std::size_t lf = body.find('\n', start);
        if (lf == std::string_view::npos) {
            std::string_view last = body.substr(start);
            // The text ends at the Ctrl-Z: a carriage return right before it ends the last line.
            if (last.back() == '\r') {
                // Only one carriage return goes to the line end, so a last "A\r\r" is the line
                // "A\r" ended by "\r".
                text.lines.emplace_back(last.substr(0, last.size() - 1));
                text.endings.emplace_back("\r");
            } else {
                text.lines.emplace_back(last);
                text.endings.emplace_back();
            }
            break;
        }
        std::string_view line = body.substr(start, lf - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) {
            line.remove_suffix(1);
        }
        text.lines.emplace_back(line);
        text.endings.emplace_back(cr ? "\r\n" : "\n");
        start = lf + 1;
    }
    return text;
}

// Gives back exactly the parsed bytes when the tail and lone carriage returns are both kept, since
// parsing then puts each byte in a line, a line end or the tail.
std::string ModelBytes(const ModelText& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        bytes += text.lines[i] + text.endings[i];
    }
    return bytes + text.tail;
}

std::string EngineModel::QuerySetting(const std::optional<std::string>& file,
                                      std::string_view key) const {
    if (!file) {
        return {};
    }
    // The first matching line answers, even with an empty value, so a missing file, a missing key
    // and an empty value look alike to the caller.
    for (const std::string& line : Parse(*file).lines) {
        if (std::optional<std::string> value = ValueModel(line, key)) {
            return *value;
        }
    }
    return {};
}

std::string EngineModel::QuerySettingTail(const std::optional<std::string>& file,
                                          std::string_view key) const {
    if (!file) {
        return {};
    }
    for (const std::string& line : Parse(*file).lines) {
        std::vector<std::size_t> places;
        const std::string read = Statement(line, places);
        // The blank is sought in the statement as read, so blanks in front do not count: "  set
        // path=x" gives "path=x". A matching line without a space is passed over and the search
        // goes on.
        const std::size_t blank = read.find(' ');
        if (BeginsWithKeyModel(line, key) && blank != std::string::npos) {
            return line.substr(places[blank + 1]);
        }
    }
    return {};
}

ChangeOutcome EngineModel::WriteSetting(const std::optional<std::string>& file,
                                        const std::string& key, const std::string& value) const {
    if (!file) {
        return {"Error", std::nullopt};
    }
    ModelText text = Parse(*file);
    std::vector<Line> lines = LinesOf(text);
    bool found = false;
    for (Line& line : lines) {
        // Every matching line is rewritten, not just the first, so duplicates all end up with the
        // new value.
        if (std::optional<std::string> old = ValueModel(line.text, key)) {
            found = true;
            // A line that already has the value keeps its own spelling of the key. It is also not
            // marked as written, so a value holding a carriage return is refused only where it
            // would have to be written.
            if (*old != value) {
                line = {key + value, line.ending, true};
            }
        }
    }
    if (!found) {
        Append(lines, key + value, NewEnding(text));
    }
    return Outcome(lines, text.tail, [&](std::size_t) {
        return found ? "Error during write of Temp file." : "Error writing new entry to temp file.";
    });
}

ChangeOutcome EngineModel::DeleteSetting(const std::optional<std::string>& file,
                                         const std::string& key) const {
    if (!file) {
        return {"Error opening file for reading.", std::nullopt};
    }
    ModelText text = Parse(*file);
    std::vector<Line> kept;
    for (Line& line : LinesOf(text)) {
        if (!BeginsWithKeyModel(line.text, key)) {
            kept.push_back(std::move(line));
        }
    }
    // No line here is marked as written, so this cannot fail. When nothing matched, the result
    // still succeeds.
    return Outcome(kept, text.tail, [](std::size_t) { return ""; });
}

ChangeOutcome EngineModel::PrependLine(const std::optional<std::string>& file,
                                       const std::string& key, const std::string& value) const {
    if (!file) {
        return {"Error", std::nullopt};
    }
    ModelText text = Parse(*file);
    // No existing line is looked for. An older statement with the same key stays below, and
    // QuerySetting then answers with the new one because it comes first.
    std::vector<Line> lines{{key + value, NewEnding(text), true}};
    for (Line& line : LinesOf(text)) {
        lines.push_back(std::move(line));
    }
    return Outcome(lines, text.tail,
                   [](std::size_t) { return "Error during write of Temp file."; });
}

ChangeOutcome EngineModel::CopyTextFile(const std::optional<std::string>& source) const {
    if (!source) {
        return {"Error", std::nullopt};
    }
    // The copy goes through parsing, so a rule that is switched off shows in it: without the tail
    // rule, it stops before the Ctrl-Z.
    return {"", ModelBytes(Parse(*source))};
}

std::string EngineModel::NamedQuery(const std::optional<std::string>& file, std::string_view key,
                                    std::string_view name) const {
    if (!file) {
        return "Error";
    }
    for (const std::string& line : Parse(*file).lines) {
        std::optional<std::string> value = ValueModel(line, key);
        // `name` must come in capitals, since only the line is capitalised. It is sought in the
        // whole line, not just in the value.
        if (value && Capitals(line).find(name) != std::string::npos) {
            return Capitals(*value);
        }
    }
    return {};
}

ChangeOutcome EngineModel::NamedRewrite(const std::optional<std::string>& file,
                                        std::string_view key, std::string_view name,
                                        const std::optional<std::string>& value,
                                        bool appendWhenMissing, const char* missingMessage) const {
    if (!file) {
        return {missingMessage, std::nullopt};
    }
    ModelText text = Parse(*file);
    std::vector<Line> lines;
    bool found = false;
    for (Line& line : LinesOf(text)) {
        if (BeginsWithKeyModel(line.text, key)) {
            // This happens before the value is compared below, so with the rule off a value with
            // small letters always differs from the line and is written again.
            if (!rules_.keepNamedLineCase) {
                line.text = Capitals(line.text);
            }
            if (Capitals(line.text).find(name) != std::string::npos) {
                found = true;
                // No value means delete: the line is left out together with its line end.
                if (!value) {
                    continue;
                }
                if (ValueModel(line.text, key) != *value) {
                    line = {std::string(key) + *value, line.ending, true};
                }
            }
        }
        lines.push_back(std::move(line));
    }
    if (!found && appendWhenMissing) {
        // Reads `value` without a check, so a caller that asks for appending must pass one; the
        // deleting caller passes false.
        Append(lines, std::string(key) + *value, NewEnding(text));
    }
    return Outcome(lines, text.tail, [&](std::size_t) {
        return found ? "Error during write of Temp file." : "Error writing new entry to temp file.";
    });
}

std::string EngineModel::QueryIfsHpfs(const std::optional<std::string>& file) const {
    return NamedQuery(file, "IFS=", "HPFS");
}

ChangeOutcome EngineModel::WriteIfsHpfs(const std::optional<std::string>& file,
                                        const std::string& value) const {
    // With no matching line the file is left as it was and the write still succeeds, unlike
    // WriteCacheRun, which appends.
    return NamedRewrite(file, "IFS=", "HPFS", value, false, "Error");
}

ChangeOutcome EngineModel::PrependIfsHpfs(const std::optional<std::string>& file,
                                          const std::string& value) const {
    return PrependLine(file, "IFS=", value);
}

ChangeOutcome EngineModel::DeleteIfsHpfs(const std::optional<std::string>& file) const {
    return NamedRewrite(file, "IFS=", "HPFS", std::nullopt, false, "Error");
}

std::string EngineModel::QueryCacheRun(const std::optional<std::string>& file) const {
    // There is no blank after the name here, so "RUN=C:\CACHE.EXE" is found, although
    // WriteCacheRun would not replace that line but append another.
    return NamedQuery(file, "RUN=", "CACHE.EXE");
}

ChangeOutcome EngineModel::WriteCacheRun(const std::optional<std::string>& file,
                                         const std::string& value) const {
    // Only a line that names the program with something after it is replaced.
    return NamedRewrite(file, "RUN=", "CACHE.EXE ", value, true, "Error");
}

ChangeOutcome EngineModel::DeleteCacheRun(const std::optional<std::string>& file) const {
    if (!file) {
        return {"Error", std::nullopt};
    }
    // The name must stand in capitals in the line itself; no line is capitalised.
    ModelText text = Parse(*file);
    std::vector<Line> kept;
    for (Line& line : LinesOf(text)) {
        // The key still matches in either case: "run=C:\CACHE.EXE" is removed, while
        // "RUN=c:\cache.exe" stays, though QueryCacheRun finds it.
        if (!(BeginsWithKeyModel(line.text, "RUN=") &&
              line.text.find("CACHE.EXE") != std::string::npos)) {
            kept.push_back(std::move(line));
        }
    }
    return Outcome(kept, text.tail, [](std::size_t) { return ""; });
}

}  // namespace tollvane::fuzz
