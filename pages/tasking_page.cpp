// The Task Settings page: the multitasking statements of CONFIG.SYS. MAXWAIT=, TIMESLICE= and
// THREADS= are texts written back as typed; PRIORITY= is the choice between Dynamic and
// Absolute. A Timeslice of "default" leaves TIMESLICE= out of the file, and Dynamic leaves
// PRIORITY= out, since both are what the system does without the statement.

#include <string>

#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/statement_writes.h"
#include "pages/pages.h"
#include "platform/base/ascii_case.h"

namespace {

constexpr ULONG kMaxWaitField = 3;
constexpr ULONG kDynamicButton = 4;
constexpr ULONG kThreadsField = 5;
constexpr ULONG kAbsoluteButton = 6;
constexpr ULONG kTimesliceField = 7;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 8;

const std::string kMaxWaitKey = "MAXWAIT=";
const std::string kTimesliceKey = "TIMESLICE=";
const std::string kThreadsKey = "THREADS=";
const std::string kPriorityKey = "PRIORITY=";

const std::string kDefaultTimeslice = "default";
const std::string kAbsolute = "ABSOLUTE";

using tollvane::EqualsIgnoringCase;

enum TaskingStatement : unsigned { MaxWait, Timeslice, Threads, Priority };

Proposal ProposeMaxWait(HWND page) {
    return {Proposal::Write, FieldText(page, kMaxWaitField)};
}
// "default" (or nothing) is what the system does without the statement.
Proposal ProposeTimeslice(HWND page) {
    std::string timeslice = FieldText(page, kTimesliceField);
    if (timeslice.empty() || EqualsIgnoringCase(timeslice, kDefaultTimeslice)) {
        return {Proposal::Remove, {}};
    }
    return {Proposal::Write, std::move(timeslice)};
}
Proposal ProposeThreads(HWND page) {
    return {Proposal::Write, FieldText(page, kThreadsField)};
}
// Dynamic is what the system does without the statement.
Proposal ProposePriority(HWND page) {
    if (IsChecked(page, kDynamicButton)) {
        return {Proposal::Remove, {}};
    }
    return IsChecked(page, kAbsoluteButton) ? Proposal{Proposal::Write, kAbsolute} : Proposal{};
}

const ControlRow kControls[] = {
    {kMaxWaitField, ControlKind::Text, Statement(MaxWait), true},
    {kTimesliceField, ControlKind::Text, Statement(Timeslice), true},
    {kThreadsField, ControlKind::Text, Statement(Threads), true},
    {kDynamicButton, ControlKind::Check, Statement(Priority), true},
    {kAbsoluteButton, ControlKind::Check, Statement(Priority), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "MAXWAIT=", ProposeMaxWait},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "TIMESLICE=", ProposeTimeslice},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "THREADS=", ProposeThreads},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "PRIORITY=", ProposePriority},
};

const PageControls Controls = {kControls, kStatements};

// The controls as they stood before the last Optimize, for Undo. Texts are kept whole, so that
// Undo gives back exactly what the user had.
ControlMemo TaskingUndoState;

void Check(HWND page, ULONG button) {
    SetCheck(page, button, true);
}

// Shows a statement's value, or the system's own value when the file does not set it.
void ShowValue(HWND page, ULONG field, const std::string& key, const std::string& otherwise) {
    const std::string value = QuerySetting(ConfigFile, key);
    SetFieldText(page, field, value.empty() ? otherwise : value);
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    ShowValue(page, kMaxWaitField, kMaxWaitKey, "3");
    ShowValue(page, kTimesliceField, kTimesliceKey, kDefaultTimeslice);
    ShowValue(page, kThreadsField, kThreadsKey, "64");
    const bool absolute = EqualsIgnoringCase(QuerySetting(ConfigFile, kPriorityKey), kAbsolute);
    Check(page, absolute ? kAbsoluteButton : kDynamicButton);
    return 0;
}

// Writes the changed statements in order; the first failure is shown and ends the page's Save.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const StatementSet changed = ChangedStatements(page);
    for (const TaskingStatement statement : {MaxWait, Timeslice, Threads, Priority}) {
        ResultText result;
        if ((changed & Statement(statement)) != 0 &&
            SaveStatement(page, statement, result) == WriteOutcome::Failed) {
            ShowErrorBox(page, result);
            return 0;
        }
    }
    return 0;
}

// Proposes the values that suit most systems: the system's own waiting time and time slices,
// room for 256 threads, and the system's dynamic priority.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    TaskingUndoState = KeepUndoControls(page, Controls);
    SetFieldText(page, kMaxWaitField, "3");
    SetFieldText(page, kTimesliceField, kDefaultTimeslice);
    SetFieldText(page, kThreadsField, "256");
    Check(page, kDynamicButton);
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, TaskingUndoState);
    EnableControl(page, kUndoButton, false);
    return 0;
}

const CommandRow CommandTable[] = {
    {CMD_SAVE, Save},
    {CMD_OPTIMIZE_PAGE, Optimize},
    {CMD_PAGE_UNDO, Undo},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},
    {0, nullptr},
};

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpTaskingPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
