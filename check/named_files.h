#pragma once
// What a statement names that must be there for the system to start as written: the driver,
// file system or program of DEVICE=, BASEDEV=, IFS=, RUN=, CALL=, PROTSHELL=, SET RUNWORKPLACE=
// and SET COMSPEC= (the first word of the value), the swap directory of SWAPPATH=, and each
// directory of LIBPATH=, SET PATH= and SET DPATH=; in AUTOEXEC.BAT each directory of PATH.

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

// The items that a CONFIG.SYS line names, into `items` (emptied first), which a caller going
// through many lines keeps from line to line.
void NamesOfConfigLine(std::string_view line, std::vector<NamedSpan>& items);
// The same for an AUTOEXEC.BAT line.
void NamesOfAutoexecLine(std::string_view line, std::vector<NamedSpan>& items);

// The items that a CONFIG.SYS line names; none for a remark, an empty value or a statement
// that names no file. Blanks before the statement are skipped; its key is matched without
// regard to case.
std::vector<NamedItem> ConfigNames(std::string_view line);

// The directories that an AUTOEXEC.BAT line names: those of a PATH command ("PATH C:\DOS",
// "PATH=C:\DOS", "SET PATH=C:\DOS", each also after "@"). An element that holds a variable
// ("%PATH%") is known only when the batch file runs, and is passed over.
std::vector<NamedItem> AutoexecNames(std::string_view line);

}  // namespace tollvane::check
