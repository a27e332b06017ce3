// Reading a statement's value: the first line that holds the key's statement answers, and its
// value is the whole rest of that line after the key (statement_forms.h).

#include "engine/engine.h"
#include "engine/statement_forms.h"

using tollvane::engine::ReadOutcome;
using tollvane::engine::SearchStatement;

// A read error ends the reading as the end of the file would: the lines read before it are
// searched. The file is read no further than the line that answers.
std::string QuerySetting(const std::string& path, const std::string& key) {
    ReadOutcome outcome{};
    return SearchStatement(path, StatementForm::Setting, key, outcome).value_or("");
}

// What follows the first blank of the statement, a blank of the key itself included; a line of
// the key without one is passed over.
std::string QuerySettingTail(const std::string& path, const std::string& key) {
    ReadOutcome outcome{};
    return SearchStatement(path, StatementForm::Tail, key, outcome).value_or("");
}
