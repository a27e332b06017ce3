/*
 * Holds the run's steps and starting texts in two globals, which ForgetRun clears together so that
 * neither outlasts the other.
 */
#include "history/run_steps.h"

namespace tollvane::history {

std::vector<RunStep> RunSteps;
std::map<std::string, std::shared_ptr<const engine::FileText>> StartOfRunTexts;

void AddRunStep(RunStep step) {
    if (!step.changes.empty()) {
        RunSteps.push_back(std::move(step));
    }
}

void ForgetRun() {
    RunSteps.clear();
    StartOfRunTexts.clear();
}

}  // namespace tollvane::history
