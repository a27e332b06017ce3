// The HPFS file-system line and the cache program line. Both keys stand on several lines of a
// CONFIG.SYS, so a line is found by its key and then by a name that it contains. The name test
// reads the line in capitals (and the lookups answer in capitals), but a line that an operation
// does not replace or remove is written back exactly as it was read: another program's options
// and paths ("-p \"C:/var/temp\"") keep their letters.

#include <optional>

#include "engine/engine.h"
#include "engine/line_file.h"
#include "engine/line_match.h"
#include "engine/rewrite_passes.h"
#include "engine/statement_forms.h"

using tollvane::engine::ContainsInCapitals;
using tollvane::engine::FileText;
using tollvane::engine::kHpfsName;
using tollvane::engine::kIfsKey;
using tollvane::engine::kRunKey;
using tollvane::engine::NewText;
using tollvane::engine::ReadOutcome;
using tollvane::engine::RewriteMessages;
using tollvane::engine::RewriteThroughTemp;
using tollvane::engine::SearchStatement;
using tollvane::engine::ValueAfterKey;

namespace {

constexpr RewriteMessages kWriteMessages{
    "Error",
    "Error",
    "Error during write of Temp file.",
    "Error during write of Temp file.",
    "Error writing new entry to temp file.",
    "Error",
    "Error writing entry to file.",
};

constexpr RewriteMessages kDeleteMessages{
    "Error",
    "Error",
    "",
    "Error during write of Temp file.",
    "",
    "Error",
    "Error during write of File.",
};

// The value of the first line that holds the statement of `key` and, in capitals, contains
// `name`; the value is in capitals. "Error" for a file that cannot be opened.
std::string QueryNamedLine(const std::string& file, StatementForm form) {
    ReadOutcome outcome{};
    std::optional<std::string> value = SearchStatement(file, form, {}, outcome);
    return outcome == ReadOutcome::CannotOpen ? "Error" : value.value_or("");
}

// Every line that holds the statement of `key` and, in capitals, contains `name` is replaced by
// the key and `value` (unless its value is `value` already), or dropped when there is no value
// to put in its place; every other line stays as it was. Returns whether a line contained the
// name.
bool RewriteNamedLines(const FileText& old, NewText& text, std::string_view key,
                       std::string_view name, const std::optional<std::string>& value) {
    bool found = false;
    for (const std::size_t i : old.LinesBeginningWith(key)) {
        if (ContainsInCapitals(old.Line(i), name)) {
            found = true;
            if (!value) {
                text.Drop(i);
            } else if (ValueAfterKey(old.Line(i), key) != *value) {
                text.Replace(i, std::string(key) + *value);
            }
        }
    }
    return found;
}

}  // namespace

std::string QueryIfsHpfs(const std::string& file) {
    return QueryNamedLine(file, StatementForm::IfsHpfs);
}

ResultText WriteIfsHpfs(const std::string& file, const std::string& temp,
                        const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const FileText& old, NewText& text) {
        RewriteNamedLines(old, text, kIfsKey, kHpfsName, value);
    });
}

ResultText PrependIfsHpfs(const std::string& file, const std::string& temp,
                          const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const FileText&, NewText& text) {
        text.PutFirst(std::string(kIfsKey) + value);
    });
}

ResultText DeleteIfsHpfs(const std::string& file, const std::string& temp) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const FileText& old, NewText& text) {
        RewriteNamedLines(old, text, kIfsKey, kHpfsName, std::nullopt);
    });
}

std::string QueryCacheRun(const std::string& file) {
    return QueryNamedLine(file, StatementForm::CacheRun);
}

ResultText WriteCacheRun(const std::string& file, const std::string& temp,
                         const std::string& value) {
    return RewriteThroughTemp(file, temp, kWriteMessages, [&](const FileText& old, NewText& text) {
        // Only a line that names the program with something after it is replaced; one that
        // names it alone stays, and the statement is appended.
        if (!RewriteNamedLines(old, text, kRunKey, "CACHE.EXE ", value)) {
            text.Append(std::string(kRunKey) + value);
        }
    });
}

ResultText DeleteCacheRun(const std::string& file, const std::string& temp) {
    return RewriteThroughTemp(file, temp, kDeleteMessages, [&](const FileText& old, NewText& text) {
        // The name must stand in capitals in the line itself; nothing is capitalised.
        for (const std::size_t i : old.LinesBeginningWith(kRunKey)) {
            if (old.Line(i).find("CACHE.EXE") != std::string_view::npos) {
                text.Drop(i);
            }
        }
    });
}
