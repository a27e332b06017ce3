#pragma once
// What a statement names that must be there for the system to start as written: the driver,
// file system or program of DEVICE=, BASEDEV=, IFS=, RUN=, CALL=, PROTSHELL=, SET RUNWORKPLACE=
// and SET COMSPEC= (the first word of the value), the swap directory of SWAPPATH=, and each
// directory of LIBPATH=, SET PATH= and SET DPATH=; in AUTOEXEC.BAT each directory of PATH.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tollvane::check {

enum class NameKind {
    File,        // a file, relative names from the boot drive's root
    BaseDriver,  // a BASEDEV= file: a bare name is searched for in the system's own directories
    Directory,   // a directory
};

struct NamedItem {
    NameKind kind;
    std::string name;  // as the statement writes it, blanks around it dropped
};

// A name as it lies in a line: `name` points into the line.
struct NamedSpan {
    NameKind kind;
    std::string_view name;
};

// A line's head: the first eight characters of its statement in capitals (engine::StatementHead:
// after the blanks in front, "SET" and its blanks as "SET" and one blank).

// What the head of a CONFIG.SYS line is compared with to tell whether the line may name
// anything, by its first character and, after "SET ", by the variable's first one: it may where
// its head, at the places of `mask`, equals `head`. Made once from the statements' keys.
struct HeadTest {
    std::uint64_t mask = 0;
    std::uint64_t head = 1;  // by default no line may: a head masked with none of its places is 0
};
// Whether a line with the head `head` begins with "SET ", and then the first character of its
// variable, in capitals.
inline bool BeginsWithSet(std::uint64_t head) {
    constexpr std::uint64_t kSetHead = 'S' | 'E' << 8 | 'T' << 16 | ' ' << 24;  // "SET ", as a head
    return (head & 0xffffffff) == kSetHead;
}
inline unsigned char VariableFirst(std::uint64_t head) {
    return static_cast<unsigned char>(head >> 32);
}

struct ConfigHeadTests {
    std::array<HeadTest, 256> byFirst;
    std::array<HeadTest, 256> byVariable;
};
extern const ConfigHeadTests kConfigHeadTests;

// Whether a CONFIG.SYS line whose head is `head` may name anything: false only for a line that
// names nothing. Most lines (remarks, blank lines, other variables) are so passed over by their
// head alone.
inline bool ConfigLineMayName(std::uint64_t head) {
    const HeadTest& test = BeginsWithSet(head) ? kConfigHeadTests.byVariable[VariableFirst(head)]
                                               : kConfigHeadTests.byFirst[head & 0xff];
    return (head & test.mask) == test.head;
}

// The items that the CONFIG.SYS line `line`, whose statement head is `head`, names, into `items`
// (emptied first), which a caller going through many lines keeps from line to line. The line
// holds a statement by the engine's rule (engine/line_match.h).
void NamesOfConfigLine(std::string_view line, std::uint64_t head, std::vector<NamedSpan>& items);
// The same for an AUTOEXEC.BAT line: the lines that cannot begin a PATH command are passed over
// by their head, and the others are read whole.
bool AutoexecLineMayName(std::uint64_t head);
void NamesOfAutoexecLine(std::string_view line, std::vector<NamedSpan>& items);

// The items that a CONFIG.SYS line names; none for a remark, an empty value or a statement
// that names no file. Blanks before the statement are skipped, "SET" and its blanks read as
// "SET" and one blank, and its key is matched without regard to case.
std::vector<NamedItem> ConfigNames(std::string_view line);

// The directories that an AUTOEXEC.BAT line names: those of a PATH command ("PATH C:\DOS",
// "PATH=C:\DOS", "SET PATH=C:\DOS", each also after "@"). An element that holds a variable
// ("%PATH%") is known only when the batch file runs, and is passed over.
std::vector<NamedItem> AutoexecNames(std::string_view line);

}  // namespace tollvane::check
