#pragma once
// query and tail as a script needs them: whether a statement matched at all, not only its value,
// and whether the file could be read.

#include <ostream>
#include <string>

namespace tollvane {

inline constexpr int kCfgNoStatement = 3;  // query or tail: no statement matched KEY

// Prints the value of the statement that `key` finds in `file` (what follows the key; for
// `tail`, what follows the line's first blank) and answers 0, also for an empty value; answers
// kCfgNoStatement with nothing printed when no statement matches; answers 1 with a message on
// `err` when the file cannot be read whole.
int RunStatementQuery(const std::string& file, const std::string& key, bool tail, std::ostream& out,
                      std::ostream& err);

}  // namespace tollvane
