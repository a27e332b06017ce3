#include "check/named_files.h"

#include "engine/line_match.h"
#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"
#include "platform/base/os2_paths.h"

namespace tollvane::check {

namespace {

using engine::BeginsWithKey;

// How the value of a statement names what it needs.
enum class ValueForm {
    FirstWord,      // the first word of the value: a program and its parameters
    DirectoryList,  // directories separated by ";"
};

struct NamingStatement {
    std::string_view key;
    ValueForm form;
    NameKind kind;
};

// The statements of CONFIG.SYS that name files. No key begins with another, so the order does
// not matter.
constexpr NamingStatement kConfigStatements[] = {
    {"DEVICE=", ValueForm::FirstWord, NameKind::File},
    {"BASEDEV=", ValueForm::FirstWord, NameKind::BaseDriver},
    {"IFS=", ValueForm::FirstWord, NameKind::File},
    {"RUN=", ValueForm::FirstWord, NameKind::File},
    {"CALL=", ValueForm::FirstWord, NameKind::File},
    {"PROTSHELL=", ValueForm::FirstWord, NameKind::File},
    {"SET RUNWORKPLACE=", ValueForm::FirstWord, NameKind::File},
    {"SET COMSPEC=", ValueForm::FirstWord, NameKind::File},
    {"SWAPPATH=", ValueForm::FirstWord, NameKind::Directory},
    {"LIBPATH=", ValueForm::DirectoryList, NameKind::Directory},
    {"SET PATH=", ValueForm::DirectoryList, NameKind::Directory},
    {"SET DPATH=", ValueForm::DirectoryList, NameKind::Directory},
};

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view FirstWord(std::string_view value) {
    value = SkipBlanks(value);
    std::size_t end = 0;
    while (end < value.size() && !IsBlank(value[end])) {
        ++end;
    }
    return value.substr(0, end);
}

// A directory of a search list that names a fixed place: one with a drive, or one from the
// root ("\OS2"). "." and other relative elements are taken from whatever directory is current
// when the list is searched, and so name no place that could be looked at.
bool NamesFixedPlace(std::string_view element) {
    return DriveLetterOf(element).has_value() || IsPathSeparator(element.front());
}

// The directories of a ";" list that name fixed places. `variables`: a "%" marks a batch
// variable, and such an element is passed over.
void AddDirectories(std::string_view list, bool variables, std::vector<NamedSpan>& items) {
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        std::string_view element = TrimmedBlanks(list.substr(0, semicolon));
        list =
            semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
        if (element.empty() || !NamesFixedPlace(element) ||
            (variables && element.find('%') != std::string_view::npos)) {
            continue;
        }
        items.push_back({NameKind::Directory, element});
    }
}

std::vector<NamedItem> Items(const std::vector<NamedSpan>& spans) {
    std::vector<NamedItem> items;
    for (const NamedSpan& span : spans) {
        items.push_back({span.kind, std::string(span.name)});
    }
    return items;
}

}  // namespace

void NamesOfConfigLine(std::string_view line, std::vector<NamedSpan>& items) {
    items.clear();
    line = SkipBlanks(line);
    if (line.empty()) {
        return;
    }
    // Most lines of a large CONFIG.SYS name no file: only the keys of the line's first letter
    // are compared.
    const char first = AsciiUpper(line.front());
    for (const NamingStatement& statement : kConfigStatements) {
        if (statement.key.front() != first || !BeginsWithKey(line, statement.key)) {
            continue;
        }
        const std::string_view value = line.substr(statement.key.size());
        if (statement.form == ValueForm::DirectoryList) {
            AddDirectories(value, false, items);
        } else if (std::string_view word = FirstWord(value); !word.empty()) {
            items.push_back({statement.kind, word});
        }
        break;
    }
}

void NamesOfAutoexecLine(std::string_view line, std::vector<NamedSpan>& items) {
    items.clear();
    line = SkipBlanks(line);
    if (!line.empty() && line.front() == '@') {
        line = SkipBlanks(line.substr(1));
    }
    std::string_view value;
    if (BeginsWithKey(line, "SET PATH=")) {
        value = line.substr(9);
    } else if (BeginsWithKey(line, "PATH") && line.size() > 4 &&
               (IsBlank(line[4]) || line[4] == '=' || line[4] == ';')) {
        // "PATH C:\DOS", "PATH=C:\DOS" and "PATH ;" (which empties the path) alike.
        value = SkipBlanks(line.substr(4));
        if (!value.empty() && value.front() == '=') {
            value.remove_prefix(1);
        }
    } else {
        return;
    }
    AddDirectories(value, true, items);
}

std::vector<NamedItem> ConfigNames(std::string_view line) {
    std::vector<NamedSpan> spans;
    NamesOfConfigLine(line, spans);
    return Items(spans);
}

std::vector<NamedItem> AutoexecNames(std::string_view line) {
    std::vector<NamedSpan> spans;
    NamesOfAutoexecLine(line, spans);
    return Items(spans);
}

}  // namespace tollvane::check
