// The HPFS file-system line and the cache program line. Both keys stand on several lines of a
// CONFIG.SYS, so a line is found by its key and then by a name that it contains. The name test
// reads the line in capitals, and the changing operations (removing the cache line excepted)
// write every line that passed the key test back in capitals.

#include <optional>

#include "engine/engine.h"
#include "engine/line_file.h"
#include "engine/line_match.h"
#include "engine/rewrite_passes.h"

using tollvane::engine::BeginsWithKey;
using tollvane::engine::InCapitals;
using tollvane::engine::LineRole;
using tollvane::engine::NewLine;
using tollvane::engine::ReadOutcome;
using tollvane::engine::ReadTextFile;
using tollvane::engine::RewriteMessages;
using tollvane::engine::RewriteThroughTemp;
using tollvane::engine::TextLines;
using tollvane::engine::UnchangedLines;
using tollvane::engine::WithFirstLine;

namespace {

constexpr const char* kIfsKey = "IFS=";
constexpr const char* kRunKey = "RUN=";
constexpr std::size_t kKeyLength = 4;

constexpr RewriteMessages kWriteMessages{
    "Error",
    "Error",
    "Error during write of Temp file.",
    "Error during write of Temp file.",
    "Error writing new entry to temp file.",
    "Error",
    "Error",
    "Error writing entry to file.",
};

constexpr RewriteMessages kDeleteMessages{
    "Error", "Error", "",      "Error during write of Temp file.",
    "",      "Error", "Error", "Error during write of File.",
};

// The value of the first line that begins with `key` and, in capitals, contains `name`; the
// value is in capitals. "Error" for a file that cannot be opened.
std::string QueryNamedLine(const std::string& file, const char* key, const char* name) {
    TextLines text;
    if (ReadTextFile(file, text) == ReadOutcome::CannotOpen) {
        return "Error";
    }
    for (const std::string& line : text.lines) {
        if (!BeginsWithKey(line, key)) {
            continue;
        }
        std::string capitals = InCapitals(line);
        if (capitals.find(name) != std::string::npos) {
            return capitals.substr(kKeyLength);
        }
    }
    return {};
}

// Every line that begins with `key` is written in capitals; one that then contains `name` is
// replaced by the key and `value`, or dropped when there is no value to put in its place.
// Returns whether a line contained the name.
bool RewriteNamedLines(std::vector<NewLine>& lines, const char* key, const char* name,
                       const std::optional<std::string>& value) {
    bool found = false;
    std::vector<NewLine> result;
    for (NewLine& line : lines) {
        if (BeginsWithKey(line.text, key)) {
            line.text = InCapitals(line.text);
            if (line.text.find(name) != std::string::npos) {
                found = true;
                if (!value) {
                    continue;
                }
                line.text = std::string(key) + *value;
                line.withEnd = true;
            }
        }
        result.push_back(std::move(line));
    }
    lines = std::move(result);
    return found;
}

}  // namespace

std::string QueryIfsHpfs(const std::string& file) {
    return QueryNamedLine(file, kIfsKey, "HPFS");
}

ResultText WriteIfsHpfs(const std::string& file, const std::string& temp,
                        const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const TextLines& old) {
        std::vector<NewLine> lines = UnchangedLines(old);
        RewriteNamedLines(lines, kIfsKey, "HPFS", value);
        return lines;
    });
}

ResultText PrependIfsHpfs(const std::string& file, const std::string& temp,
                          const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const TextLines& old) {
        return WithFirstLine(kIfsKey + value, old);
    });
}

ResultText DeleteIfsHpfs(const std::string& file, const std::string& temp) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const TextLines& old) {
        std::vector<NewLine> lines = UnchangedLines(old);
        RewriteNamedLines(lines, kIfsKey, "HPFS", std::nullopt);
        return lines;
    });
}

std::string QueryCacheRun(const std::string& file) {
    return QueryNamedLine(file, kRunKey, "CACHE.EXE");
}

ResultText WriteCacheRun(const std::string& file, const std::string& temp,
                         const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const TextLines& old) {
        std::vector<NewLine> lines = UnchangedLines(old);
        // Only a line that names the program with something after it is replaced; one that
        // names it alone stays, and the statement is appended.
        if (!RewriteNamedLines(lines, kRunKey, "CACHE.EXE ", value)) {
            if (!lines.empty()) {
                lines.back().withEnd = true;
            }
            lines.push_back({kRunKey + value, true, LineRole::Appended});
        }
        return lines;
    });
}

ResultText DeleteCacheRun(const std::string& file, const std::string& temp) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const TextLines& old) {
        // The name must stand in capitals in the line itself; nothing is capitalised.
        std::vector<NewLine> lines;
        for (NewLine& line : UnchangedLines(old)) {
            bool cacheLine = BeginsWithKey(line.text, kRunKey) &&
                             line.text.find("CACHE.EXE") != std::string::npos;
            if (!cacheLine) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    });
}
