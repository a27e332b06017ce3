#pragma once
// tollvane-cfg: the engine's operations from the command line, for scripts and for checking the
// engine from outside. It runs exactly the engine's operations, nothing more.

#include <iosfwd>
#include <string>
#include <vector>

namespace tollvane {

// Exit statuses.
inline constexpr int kCfgSuccess = 0;     // a query printed its value, or a change was made
inline constexpr int kCfgFailed = 1;      // the operation answered a message
inline constexpr int kCfgUsageError = 2;  // the command line was wrong

// Runs one command. `arguments` is the command line without the program's name. A query's value
// goes to `out` with a line feed; an operation's message, a usage error or the help go to `err`
// (the help to `out`). Answers the exit status.
int RunCfgCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tollvane
