#pragma once
// What this run of the program changed in the edited files, step by step, so that Undo last
// can take back one step after another and Undo all every step at once. A step is a Save of
// the main window or a Restore from the Backups dialog; it holds, for each file that it
// changed, the text before and the text it left. The texts are kept in memory too, so that
// taking a step back never depends on the versions on disk (which are pruned).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/line_file.h"

namespace tollvane::history {

struct FileChange {
    std::string name;      // "CONFIG.SYS" or "AUTOEXEC.BAT", as the questions name the file
    std::string hostFile;  // the file, as the versions key it
    std::string before;    // its text before the step
    std::string after;     // its text as the step left it
};

struct RunStep {
    std::string what;  // "Save" or "Restore"
    std::vector<FileChange> changes;
};

// The steps of this run, oldest first.
extern std::vector<RunStep> RunSteps;

// The text of each file (by host file) as it stood when the program started: the engine's
// text of it, shared and never changed.
extern std::map<std::string, std::shared_ptr<const engine::FileText>> StartOfRunTexts;

// Adds a step that changed at least one file; a step without changes is not kept.
void AddRunStep(RunStep step);

// Forgets the steps and the texts of the start (a new start of the program).
void ForgetRun();

}  // namespace tollvane::history
