#pragma once
// tollvane-cfg batch: one command a line on standard input, all run on the drives (and the disk
// images) opened once for the batch. Each command prints what it prints alone, then the line
// "tollvane-cfg: exit N".

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tollvane {

// The words of one line, quoted as a shell quotes arguments: '...' keeps every byte, "..."
// keeps every byte but a backslash before ", \, $ or `, and outside quotes a backslash keeps the
// next byte and blanks separate words. nullopt with the reason for an unclosed quote.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line,
                                                         std::string* error);

// Runs `run` on each line of `in` that holds a command (blank lines and lines that begin with
// "#" are passed over). Answers 0 when every command answered 0 or 3 (nothing found), else the
// first other status.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err,
             const std::function<int(const std::vector<std::string>&)>& run);

// What the main help says about it.
std::string BatchUsage();

}  // namespace tollvane
