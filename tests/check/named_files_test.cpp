// Which statements of CONFIG.SYS name files, told from the first characters of each line: every
// key in any case, and the lines that come close to a key without being one.

#include "check/named_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        "SET  PATH=C:\\A",  // two blanks: another variable's name
        "SETPATH=C:\\A",
        "SET\tPATH=C:\\A",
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

}  // namespace
}  // namespace tollvane::check
