#include "check/named_files.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/line_match.h"
#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"
#include "platform/base/os2_paths.h"

namespace tollvane::check {

namespace {

using engine::HeadInCapitals;
using engine::HeadMask;
using engine::KeyEnd;
using engine::kNoKey;
using engine::StatementHead;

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

constexpr std::size_t kSetSize = 4;  // "SET "

using Candidates = std::array<const NamingStatement*, 256>;

// The statements by the character of their keys at `place`; each key has its own.
Candidates CandidatesBy(std::initializer_list<const NamingStatement*> statements,
                        std::size_t place) {
    Candidates candidates{};
    for (const NamingStatement* statement : statements) {
        candidates[static_cast<unsigned char>(statement->key[place])] = statement;
    }
    return candidates;
}

// The one key that a line can begin with, by its first character in capitals; for "S" the one
// of a line that does not begin with "SET ".
const Candidates kByFirst = CandidatesBy(
    {&kDevice, &kBaseDev, &kIfs, &kRun, &kCall, &kProtShell, &kSwapPath, &kLibPath}, 0);

// The same after "SET ", by the variable's first character.
const Candidates kByVariable = CandidatesBy({&kRunWorkplace, &kComSpec, &kPath, &kDPath}, kSetSize);

// The head tests of the statements in `candidates`.
std::array<HeadTest, 256> HeadTestsOf(const Candidates& candidates) {
    std::array<HeadTest, 256> tests{};
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (const NamingStatement* statement = candidates[c]) {
            tests[c] = {HeadMask(statement->key.size()), statement->head};
        }
    }
    return tests;
}

}  // namespace

const ConfigHeadTests kConfigHeadTests{HeadTestsOf(kByFirst), HeadTestsOf(kByVariable)};

namespace {

// The one key that a line with the statement head `head` can hold, or none: told from its first
// character, and after "SET " from the variable's first one. The head holds them in capitals,
// and as zero after the end of a shorter statement.
inline const NamingStatement* CandidateOf(std::uint64_t head) {
    return BeginsWithSet(head) ? kByVariable[VariableFirst(head)] : kByFirst[head & 0xff];
}

// Whether a line with the statement head `head` begins with the first eight characters of
// `statement`'s key, or with all of a shorter key.
bool HeadBegins(std::uint64_t head, const NamingStatement& statement) {
    return (head & HeadMask(statement.key.size())) == statement.head;
}

// The statement that `line`, whose statement head is `head`, holds, or none, with where its
// value begins in `valueStart`. Most lines of a large CONFIG.SYS name no file (remarks, blank
// lines, other variables): the one key that the head leaves is compared in one step, and only
// then is the line tested whole, by the engine's rule for statements.
const NamingStatement* StatementOf(std::string_view line, std::uint64_t head,
                                   std::size_t& valueStart) {
    const NamingStatement* candidate = CandidateOf(head);
    if (candidate == nullptr || !HeadBegins(head, *candidate)) {
        return nullptr;
    }
    valueStart = KeyEnd(line, candidate->key);
    return valueStart == kNoKey ? nullptr : candidate;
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

void NamesOfConfigLine(std::string_view line, std::uint64_t head, std::vector<NamedSpan>& items) {
    items.clear();
    std::size_t valueStart = 0;
    const NamingStatement* statement = StatementOf(line, head, valueStart);
    if (statement == nullptr) {
        return;
    }
    const std::string_view value = line.substr(valueStart);
    if (statement->form == ValueForm::DirectoryList) {
        AddDirectories(value, false, items);
    } else if (std::string_view word = FirstWord(value); !word.empty()) {
        items.emplace_back(statement->kind, word);
    }
}

bool AutoexecLineMayName(std::uint64_t head) {
    // "PATH", "SET PATH=", each also after blanks or "@".
    switch (head & 0xff) {
        case ' ':
        case '\t':
        case '@':
        case 'P':
        case 'S':
            return true;
        default:
            return false;
    }
}

void NamesOfAutoexecLine(std::string_view line, std::vector<NamedSpan>& items) {
    items.clear();
    line = SkipBlanks(line);
    if (!line.empty() && line.front() == '@') {
        line = SkipBlanks(line.substr(1));
    }
    std::string_view value;
    if (const std::size_t setPath = KeyEnd(line, "SET PATH="); setPath != kNoKey) {
        value = line.substr(setPath);
    } else if (KeyEnd(line, "PATH") != kNoKey && line.size() > 4 &&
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
    NamesOfConfigLine(line, StatementHead(line), spans);
    return Items(spans);
}

std::vector<NamedItem> AutoexecNames(std::string_view line) {
    std::vector<NamedSpan> spans;
    NamesOfAutoexecLine(line, spans);
    return Items(spans);
}

}  // namespace tollvane::check
