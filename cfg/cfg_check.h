#pragma once
// tollvane-cfg check FILE [AUTOEXEC]: the boot check from the command line. Prints one line for
// each statement's name that the mapped drives do not hold, or that lies on a drive that is not
// mapped; changes nothing.

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace tollvane {

// The exit status of a check that found a statement naming a file that is not there.
inline constexpr int kCfgSomethingMissing = 4;

struct CheckArguments {
    std::string file;      // CONFIG.SYS
    std::string autoexec;  // AUTOEXEC.BAT; empty when not given
};

// Adds the check command to the program's commands; its arguments land in `arguments`.
CLI::App* AddCheckCommand(CLI::App& app, CheckArguments& arguments);

// The command with its arguments, as the main help lists it: "check FILE [AUTOEXEC]".
std::string CheckUsage();

// Checks the files: the findings on `out`, a file that cannot be read on `err`. Answers 0 when
// nothing is missing, kCfgSomethingMissing when something is, and kCfgFailed when a file cannot
// be read (or the findings cannot be written).
int RunCheckCommand(const CheckArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace tollvane
