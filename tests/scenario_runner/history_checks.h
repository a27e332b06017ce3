#pragma once
// The scenario commands about the versions that the program keeps under the machine's
// XDG_STATE_HOME (ROOT/state): `history blocked|open` and `expect versions PATH KINDS`.

#include <string>

#include "tests/scenario_runner/scenario_sandbox.h"
#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

// blocked: a plain file stands where the program's state folder (ROOT/state/tollvane) lies, so
// that no version can be kept; what the folder held waits beside it. open: the folder is back.
// An empty text on success, else what went wrong.
std::string SetHistoryBlocked(const std::string& root, bool blocked);

// Sets the modification time of the file at `path` to `when`, local time (the time that the
// Backups dialog shows for a backup copy).
std::string StampFile(const Sandbox& sandbox, const std::string& path, const ClockTime& when);

// The versions of the file at `path`, newest first, are exactly `kinds` ("Save|start of a run";
// empty: none). An empty text when they are, else what differed.
std::string CheckVersions(const Sandbox& sandbox, const std::string& path,
                          const std::string& kinds);

}  // namespace scenario
