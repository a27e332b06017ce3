#pragma once
// Plays one scenario in a process of its own, on a fresh machine, and says how it went. A
// crash, or no answer within the time limit, fails the scenario.

#include <string>

#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

struct Outcome {
    bool ok = false;
    std::string failure;  // "line N: what differed"
};

// `root` is a fresh empty directory for the scenario's machine.
Outcome PlayInOwnProcess(const Script& script, const std::string& root, int timeoutSeconds);

}  // namespace scenario
