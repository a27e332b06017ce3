#include "check/named_files.h"

#include <cstdint>
#include <cstring>

#include "engine/line_match.h"
#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"
#include "platform/base/os2_paths.h"

namespace tollvane::check {

namespace {

using engine::BeginsWithKey;
using engine::HeadInCapitals;

// How the value of a statement names what it needs.
enum class ValueForm {
    FirstWord,      // the first word of the value: a program and its parameters
    DirectoryList,  // directories separated by ";"
};

struct NamingStatement {
    std::string_view key;
    ValueForm form;
    NameKind kind;
    std::uint64_t head = HeadInCapitals(key);
};

// The statements of CONFIG.SYS that name files. No key begins with another, so a line begins
// with one of them at most.
const NamingStatement kDevice{"DEVICE=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kBaseDev{"BASEDEV=", ValueForm::FirstWord, NameKind::BaseDriver};
const NamingStatement kIfs{"IFS=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kRun{"RUN=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kCall{"CALL=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kProtShell{"PROTSHELL=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kSwapPath{"SWAPPATH=", ValueForm::FirstWord, NameKind::Directory};
const NamingStatement kLibPath{"LIBPATH=", ValueForm::DirectoryList, NameKind::Directory};
const NamingStatement kRunWorkplace{"SET RUNWORKPLACE=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kComSpec{"SET COMSPEC=", ValueForm::FirstWord, NameKind::File};
const NamingStatement kPath{"SET PATH=", ValueForm::DirectoryList, NameKind::Directory};
const NamingStatement kDPath{"SET DPATH=", ValueForm::DirectoryList, NameKind::Directory};

constexpr std::string_view kSet = "SET ";
const std::uint64_t kSetHead = HeadInCapitals(kSet);

// The statement that `line` (its leading blanks skipped, not empty) begins with, or none. Most
// lines of a large CONFIG.SYS name no file (remarks, blank lines, other variables): the one key
// that the line's first letter, and after "SET " the variable's first letter, leave is the only
// one compared, so that such a line is passed over after a character or two.
const NamingStatement* StatementOf(std::string_view line) {
    const std::uint64_t lineHead = HeadInCapitals(line);
    const NamingStatement* candidate = nullptr;
    switch (AsciiUpper(line.front())) {
        case 'B':
            candidate = &kBaseDev;
            break;
        case 'C':
            candidate = &kCall;
            break;
        case 'D':
            candidate = &kDevice;
            break;
        case 'I':
            candidate = &kIfs;
            break;
        case 'L':
            candidate = &kLibPath;
            break;
        case 'P':
            candidate = &kProtShell;
            break;
        case 'R':
            candidate = &kRun;
            break;
        case 'S':
            if (line.size() <= kSet.size() || !BeginsWithKey(line, lineHead, kSet, kSetHead)) {
                candidate = &kSwapPath;
                break;
            }
            switch (AsciiUpper(line[4])) {
                case 'C':
                    candidate = &kComSpec;
                    break;
                case 'D':
                    candidate = &kDPath;
                    break;
                case 'P':
                    candidate = &kPath;
                    break;
                case 'R':
                    candidate = &kRunWorkplace;
                    break;
                default:
                    return nullptr;
            }
            break;
        default:
            return nullptr;
    }
    return BeginsWithKey(line, lineHead, candidate->key, candidate->head) ? candidate : nullptr;
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Where the first blank of `text` lies, or its size. The C library's memchr goes through many
// characters at a time: a program's name with its path is often tens of characters long.
std::size_t FirstBlank(std::string_view text) {
    const char* begin = text.data();
    const void* space = std::memchr(begin, ' ', text.size());
    const std::size_t end = space != nullptr
                                ? static_cast<std::size_t>(static_cast<const char*>(space) - begin)
                                : text.size();
    const void* tab = std::memchr(begin, '\t', end);
    return tab != nullptr ? static_cast<std::size_t>(static_cast<const char*>(tab) - begin) : end;
}

std::string_view FirstWord(std::string_view value) {
    value = SkipBlanks(value);
    return value.substr(0, FirstBlank(value));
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
    const NamingStatement* statement = StatementOf(line);
    if (statement == nullptr) {
        return;
    }
    const std::string_view value = line.substr(statement->key.size());
    if (statement->form == ValueForm::DirectoryList) {
        AddDirectories(value, false, items);
    } else if (std::string_view word = FirstWord(value); !word.empty()) {
        items.push_back({statement->kind, word});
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
