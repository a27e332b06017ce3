// The lookups' statements line by line, FindStatement, and the expected statement that a change
// checks under its lock while an ExpectedStatementScope lives.

#include "engine/statement_forms.h"

#include <utility>

#include "engine/file_cache.h"
#include "engine/line_match.h"

const char* const kStatementChangedMeanwhile =
    "The statement was changed by another program meanwhile.";

namespace tollvane::engine {

namespace {

// The statement that the changes of one file are to find as a page read it.
struct Expected {
    std::string file;
    StatementForm form;
    std::string key;
    std::optional<std::string> value;
};

std::optional<Expected>& CurrentExpected() {
    static std::optional<Expected> expected;
    return expected;
}

std::optional<std::string> NamedLineValue(std::string_view line, std::string_view key,
                                          std::string_view name) {
    const std::size_t end = KeyEnd(line, key);
    if (end == kNoKey || !ContainsInCapitals(line, name)) {
        return std::nullopt;
    }
    return InCapitals(line.substr(end));
}

// How the reason names the statement.
std::string StatementName(StatementForm form, const std::string& key) {
    switch (form) {
        case StatementForm::IfsHpfs:
            return "the HPFS IFS= line";
        case StatementForm::CacheRun:
            return "the CACHE.EXE RUN= line";
        case StatementForm::Setting:
        case StatementForm::Tail:
            break;
    }
    return "the statement " + key;
}

}  // namespace

std::string_view FormKey(StatementForm form, std::string_view key) {
    switch (form) {
        case StatementForm::IfsHpfs:
            return kIfsKey;
        case StatementForm::CacheRun:
            return kRunKey;
        case StatementForm::Setting:
        case StatementForm::Tail:
            break;
    }
    return key;
}

std::optional<std::string> StatementValue(StatementForm form, std::string_view key,
                                          std::string_view line) {
    std::optional<std::string_view> value;
    switch (form) {
        case StatementForm::Setting:
            value = ValueAfterKey(line, key);
            break;
        case StatementForm::Tail:
            value = TailAfterKey(line, key);
            break;
        case StatementForm::IfsHpfs:
            return NamedLineValue(line, kIfsKey, kHpfsName);
        case StatementForm::CacheRun:
            return NamedLineValue(line, kRunKey, kCacheName);
    }
    if (!value) {
        return std::nullopt;
    }
    return std::string(*value);
}

std::optional<std::string> StatementIn(const FileText& text, StatementForm form,
                                       std::string_view key) {
    std::optional<std::string> value;
    text.ForEachLineBeginningWith(FormKey(form, key), [&](std::string_view line) {
        value = StatementValue(form, key, line);
        return value.has_value();
    });
    return value;
}

std::optional<std::string> SearchStatement(const std::string& path, StatementForm form,
                                           std::string_view key, ReadOutcome& outcome) {
    const TextRead read = TextOf(path);
    outcome = read.outcome;
    return read.text != nullptr ? StatementIn(*read.text, form, key) : std::nullopt;
}

std::optional<std::string> ChangedMeanwhile(const std::string& file, const std::string& fileHost,
                                            const FileText& old) {
    const std::optional<Expected>& expected = CurrentExpected();
    if (!expected || (expected->file != file && HostPathOf(expected->file) != fileHost)) {
        return std::nullopt;
    }
    const std::optional<std::string> now = StatementIn(old, expected->form, expected->key);
    if (now == expected->value) {
        return std::nullopt;
    }
    const std::string name = StatementName(expected->form, expected->key);
    if (!expected->value) {
        return name + " was added to the file since it was read";
    }
    if (!now) {
        return name + " is no longer in the file";
    }
    return name + " reads otherwise than when it was read";
}

}  // namespace tollvane::engine

std::optional<std::string> FindStatement(const std::string& file, StatementForm form,
                                         const std::string& key) {
    bool readable = false;
    return FindStatement(file, form, key, readable);
}

std::optional<std::string> FindStatement(const std::string& file, StatementForm form,
                                         const std::string& key, bool& readable) {
    tollvane::engine::ReadOutcome outcome{};
    std::optional<std::string> value = tollvane::engine::SearchStatement(file, form, key, outcome);
    readable = outcome == tollvane::engine::ReadOutcome::Read;
    return value;
}

std::vector<std::optional<std::string>> FindStatements(const std::string& file,
                                                       std::span<const StatementQuery> statements) {
    std::vector<std::optional<std::string>> values(statements.size());
    const tollvane::engine::TextRead read = tollvane::engine::TextOf(file);
    if (read.text == nullptr) {
        return values;
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
        values[i] =
            tollvane::engine::StatementIn(*read.text, statements[i].form, statements[i].key);
    }
    return values;
}

ExpectedStatementScope::ExpectedStatementScope(std::string file, StatementForm form,
                                               std::string key,
                                               std::optional<std::string> expected) {
    tollvane::engine::CurrentExpected() =
        tollvane::engine::Expected{std::move(file), form, std::move(key), std::move(expected)};
}

ExpectedStatementScope::~ExpectedStatementScope() {
    tollvane::engine::CurrentExpected().reset();
}
