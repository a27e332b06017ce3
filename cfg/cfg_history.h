#pragma once
// tollvane-cfg history list|show|diff|restore: the versions of a file that Tollvane kept before
// each Save, Restore and Set as backups, for scripts and for getting a file back by hand.

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace tollvane {

struct HistoryArguments {
    std::string file;
    std::string number;  // N as given: decimal digits, leading zeros allowed
    // The subcommands, to tell which one was given.
    CLI::App* list = nullptr;
    CLI::App* show = nullptr;
    CLI::App* diff = nullptr;
    CLI::App* restore = nullptr;
};

// Adds the history command and its four subcommands; their arguments land in `arguments`.
CLI::App* AddHistoryCommand(CLI::App& app, HistoryArguments& arguments);

// The commands with their arguments, one line each, as the main help lists them.
std::string HistoryUsage();

// Runs the subcommand that was given. Answers kCfgSuccess, or kCfgFailed with the reason on
// `err` (no such version, a file that cannot be read or written).
int RunHistoryCommand(const HistoryArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace tollvane
