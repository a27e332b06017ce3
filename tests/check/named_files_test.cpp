// Which statements of CONFIG.SYS name files, told from the first characters of each line: every
// key in any case, and the lines that come close to a key without being one.

#include "check/named_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_match.h"

namespace tollvane::check {
namespace {

// "File C:\X.SYS", "Directory C:\OS2" or "BaseDriver X.ADD" for each name of the line.
std::vector<std::string> Names(const std::string& line) {
    std::vector<std::string> names;
    for (const NamedItem& item : ConfigNames(line)) {
        const char* kind = item.kind == NameKind::File        ? "File "
                           : item.kind == NameKind::Directory ? "Directory "
                                                              : "BaseDriver ";
        names.push_back(kind + item.name);
    }
    return names;
}

struct Line {
    std::string line;
    std::vector<std::string> names;
};

TEST(ConfigNames, EveryKeyInAnyCase) {
    const Line lines[] = {
        {"device=C:\\A.SYS /Q", {"File C:\\A.SYS"}},
        {"BaseDev=A.ADD", {"BaseDriver A.ADD"}},
        {"ifs=C:\\A.IFS", {"File C:\\A.IFS"}},
        {"Run=C:\\A.EXE", {"File C:\\A.EXE"}},
        {"RUN=A", {"File A"}},
        {"call=C:\\A.CMD", {"File C:\\A.CMD"}},
        {"protSHELL=C:\\A.EXE", {"File C:\\A.EXE"}},
        {"set runworkplace=C:\\A.EXE", {"File C:\\A.EXE"}},
        {"Set ComSpec=C:\\A.EXE /K", {"File C:\\A.EXE"}},
        {"swappath=C:\\SWAP 2048", {"Directory C:\\SWAP"}},
        {"libpath=C:\\A;C:\\B", {"Directory C:\\A", "Directory C:\\B"}},
        {"sEt pAtH=C:\\A", {"Directory C:\\A"}},
        {"set dpath=C:\\A", {"Directory C:\\A"}},
        {"\t DEVICE=\tC:\\A.SYS\t/Q", {"File C:\\A.SYS"}},
        // "SET" and its blanks read as "SET" and one blank.
        {"SET  PATH=C:\\A", {"Directory C:\\A"}},
        {" \tset\tcomspec=C:\\A.EXE", {"File C:\\A.EXE"}},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(Names(l.line), l.names) << l.line;
    }
}

TEST(ConfigNames, LinesCloseToAKeyNameNothing) {
    const std::string lines[] = {
        "REM DEVICE=C:\\A.SYS",
        "RUNX=C:\\A.EXE",
        "RUN C:\\A.EXE",
        "RUN",
        "R",
        "S",
        "SET",
        "SET ",
        "SETPATH=C:\\A",
        "SET \x0bPATH=C:\\A",  // a vertical tab is no blank
        std::string("SET\0PATH=C:\\A", 14),
        "SET PATHS=C:\\A",
        "SET DEVICE=C:\\A.SYS",  // a variable whose name begins as a key after "SET " does
        "SET RUN=C:\\A.EXE",
        "SET COMSPECX=C:\\A.EXE",
        "SWAP=C:\\A",
        "RUN\x1D"
        "C:\\A.EXE",  // differs from "=" in the bit that tells letters' case apart
        "DEVICEHIGH=C:\\A.SYS",
        "DEVICE",
        "DEVICE=",
        "DEVICE=   ",
        "LIBPATH=",
        "LIBPATH=.;..;DLL",
        "\xC4"
        "EVICE=C:\\A.SYS",
        "",
        "   ",
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(Names(line), std::vector<std::string>{}) << line;
    }
}

// The keys of the statements that name something, in capitals.
const std::string_view kKeys[] = {
    "DEVICE=",      "BASEDEV=",  "IFS=",
    "RUN=",         "CALL=",     "PROTSHELL=",
    "SWAPPATH=",    "LIBPATH=",  "SET RUNWORKPLACE=",
    "SET COMSPEC=", "SET PATH=", "SET DPATH=",
};

// The key that `line` begins with, told the plain way: blanks skipped, "SET" and its blanks
// taken as "SET" and one blank, then every key compared whole, character by character, without
// regard to case. `line` then holds the statement so read.
std::optional<std::string_view> PlainKeyOf(std::string& line) {
    line.erase(0, line.find_first_not_of(" \t") == std::string::npos
                      ? line.size()
                      : line.find_first_not_of(" \t"));
    const bool set = line.size() > 3 && (line[3] == ' ' || line[3] == '\t') &&
                     (line[0] == 'S' || line[0] == 's') && (line[1] == 'E' || line[1] == 'e') &&
                     (line[2] == 'T' || line[2] == 't');
    if (set) {
        const std::size_t variable = line.find_first_not_of(" \t", 3);
        line = "SET " + line.substr(variable == std::string::npos ? line.size() : variable);
    }
    for (std::string_view key : kKeys) {
        if (line.size() < key.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i) {
            const char c = line[i];
            same = c == key[i] || (c >= 'a' && c <= 'z' && c - 'a' + 'A' == key[i]);
        }
        if (same) {
            return key;
        }
    }
    return std::nullopt;
}

// The lines of many shapes: every key in capitals, small letters and mixed case, after blanks,
// cut short at every length, and with each of its characters changed (into its other case, the
// character whose case bit differs, a zero, a character above 127, the next character), each
// followed by a value that every statement takes to name something, or by nothing.
std::vector<std::string> VariedLines() {
    std::vector<std::string> keys;
    for (std::string_view key : kKeys) {
        const std::string capitals(key);
        std::string small = capitals;
        std::string mixed = capitals;
        for (std::size_t i = 0; i < capitals.size(); ++i) {
            if (capitals[i] >= 'A' && capitals[i] <= 'Z') {
                small[i] = static_cast<char>(capitals[i] - 'A' + 'a');
                mixed[i] = i % 2 == 0 ? small[i] : capitals[i];
            }
        }
        for (const std::string& written : {capitals, small, mixed}) {
            keys.push_back(written);
            for (std::size_t length = 0; length < written.size(); ++length) {
                keys.push_back(written.substr(0, length));
            }
            for (std::size_t i = 0; i < written.size(); ++i) {
                for (const char changed : {static_cast<char>(written[i] ^ 0x20), '\0', '\xC4',
                                           static_cast<char>(written[i] + 1)}) {
                    std::string line = written;
                    line[i] = changed;
                    keys.push_back(line);
                }
            }
        }
    }
    std::vector<std::string> lines;
    for (const std::string_view key : kKeys) {
        if (key.substr(0, 4) == "SET ") {
            keys.push_back("SET  " + std::string(key.substr(4)));
            keys.push_back("set\t \t" + std::string(key.substr(4)));
        }
    }
    for (const std::string& key : keys) {
        for (const char* before : {"", " ", "\t  "}) {
            for (const char* value : {"C:\\A;D:\\B /Q", ""}) {
                lines.push_back(before + key + value);
            }
        }
    }
    for (const char* other : {"", " ", "REM DEVICE=C:\\A.SYS", "SET APP1DIR=D:\\APPS", "BUFFERS=90",
                              "rem", "set", "SET ", "@ECHO OFF"}) {
        lines.push_back(other);
    }
    return lines;
}

TEST(ConfigNames, AgreeWithAPlainComparisonOfEveryKey) {
    std::size_t naming = 0;
    std::size_t passedOver = 0;
    for (const std::string& line : VariedLines()) {
        SCOPED_TRACE(testing::PrintToString(line));
        std::string statement = line;
        const std::optional<std::string_view> key = PlainKeyOf(statement);
        const std::vector<std::string> names = Names(line);
        const bool mayName = ConfigLineMayName(engine::StatementHead(line));
        if (!key) {
            EXPECT_EQ(names, std::vector<std::string>{});
            passedOver += mayName ? 0 : 1;
            continue;
        }
        // The line names what the key in capitals, right at the start, names with its value.
        const std::string written = std::string(*key) + statement.substr(key->size());
        EXPECT_EQ(names, Names(written));
        EXPECT_TRUE(mayName);
        naming += names.empty() ? 0 : 1;
    }
    // Both kinds of line are there in numbers: the lines that name something, and those that
    // the heads alone pass over.
    EXPECT_GT(naming, 500u);
    EXPECT_GT(passedOver, 1500u);
}

TEST(AutoexecNames, OnlyLinesThatCannotBeAPathCommandArePassedOverByTheirHeads) {
    struct Autoexec {
        std::string line;
        bool passedOver;
    };
    const Autoexec lines[] = {
        {"PATH C:\\DOS", false},    {"path=C:\\DOS", false},         {"  SET PATH=C:\\DOS", false},
        {"@PATH C:\\DOS", false},   {"\t@ set path=C:\\DOS", false}, {"SET \tPATH=C:\\DOS", false},
        {"REM PATH C:\\DOS", true}, {"ECHO PATH C:\\DOS", true},     {"", true},
    };
    for (const Autoexec& a : lines) {
        EXPECT_EQ(!AutoexecLineMayName(engine::StatementHead(a.line)), a.passedOver) << a.line;
        EXPECT_EQ(AutoexecNames(a.line).size(), a.passedOver ? 0u : 1u) << a.line;
    }
}

}  // namespace
}  // namespace tollvane::check
