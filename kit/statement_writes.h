#pragma once
// Writing the statements that the user changed on a page, and what a Save met while doing so.
//
// A changed statement is written only while the file's statement still reads as the page loaded
// it. When another program changed it since, the user is asked first ("Warning": "CONFIG.SYS
// was changed by another program since Tollvane read it: BUFFERS= now reads 99. Write 50 over
// it?"); No leaves the file's value, which the Save's Refresh then shows. The comparison is made
// once more under the change's lock, so that a writer in between is asked about too.
//
// A write-back failure (not a check's refusal, not the user's No) is noted for the Save: its page
// keeps what the user typed through the Refresh that ends the Save, and the status line names the
// file and the reason.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "kit/page_controls.h"
#include "platform/pm.h"

enum class WriteOutcome {
    Written,   // the change succeeded (it may have had nothing to write)
    Declined,  // the user chose to keep another program's value
    Failed,    // the change failed; `result` holds the engine's message
};

// Writes row `statement` of the page's statement table through `change`, the engine operation
// that writes it, after the check above.
WriteOutcome WriteStatement(HWND page, std::size_t statement,
                            const std::function<ResultText()>& change, ResultText& result);

// The question asked before another program's value is written over; public for the tests.
std::string OtherProgramQuestion(const StatementRow& row, const std::optional<std::string>& now,
                                 const Proposal& proposal);

// A write-back failure of one file during the Save.
struct SaveFailure {
    std::string fileName;  // "CONFIG.SYS"
    std::string reason;    // the file that failed and the system's reason, as a box's detail
                           // gives them ("C:\CONFIG.SYS (/mnt/CONFIG.SYS): Read-only file system")
};

// A Save begins: no failure yet, no page keeps its input, nothing written.
void BeginSaveReport();
// The failures of the Save that ran last, in their order.
const std::vector<SaveFailure>& SaveFailures();
// Whether the page had a write-back failure in the Save that runs: the Refresh leaves it as the
// user left it.
bool KeepsUnsavedInput(HWND page);
// The Save's Refresh is over: later Refreshes reload every page again.
void EndSaveRefresh();

// One statement that a Save would write, for the review before saving: its file, the line as
// the file has it now (empty: the statement is absent and would be added) and the line the Save
// would write (empty: its lines would be removed).
struct PendingChange {
    std::string fileName;
    std::string oldLine;
    std::string newLine;
};
// What a Save would write on these pages, in their order, computed from the same rule as Save,
// without a check, a question or a write.
std::vector<PendingChange> PendingChanges(std::span<const HWND> pages);

// The change that a statement's proposal asks for, through WriteStatement: WriteSetting with the
// row's key and the proposed value, DeleteSetting, or nothing for Keep. For the statements read
// by QuerySetting (StatementForm::Setting) of either file.
WriteOutcome SaveStatement(HWND page, std::size_t statement, ResultText& result);
