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

// A text that a step keeps: shared, never changed, and, where it was read from the file, the
// engine's own text of it rather than a copy (a Save of a large file keeps no copies of it).
class StepText {
  public:
    StepText() = default;
    // Both conversions are implicit: a step's text is written as the text it is.
    StepText(std::string text) {
        auto held = std::make_shared<const std::string>(std::move(text));
        view_ = *held;
        holder_ = std::move(held);
    }
    StepText(std::shared_ptr<const engine::FileText> text) {
        if (text != nullptr) {
            view_ = text->All();
            holder_ = std::move(text);
        }
    }

    std::string_view view() const { return view_; }

  private:
    std::shared_ptr<const void> holder_;
    std::string_view view_;
};

struct FileChange {
    std::string name;      // "CONFIG.SYS" or "AUTOEXEC.BAT", as the questions name the file
    std::string hostFile;  // the file, as the versions key it
    StepText before;       // its text before the step
    StepText after;        // its text as the step left it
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
