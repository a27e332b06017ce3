// The Task Settings page: the multitasking statements of CONFIG.SYS. MAXWAIT=, TIMESLICE= and
// THREADS= are texts written back as typed; PRIORITY= is the choice between Dynamic and
// Absolute. A Timeslice of "default" leaves TIMESLICE= out of the file, and Dynamic leaves
// PRIORITY= out, since both are what the system does without the statement.

#include <limits>
#include <string>

#include "app/command_ids.h"
#include "app/dispatch.h"
#include "app/file_settings.h"
#include "app/message_boxes.h"
#include "engine/engine.h"
#include "pages/pages.h"
#include "pages/standard_rows.h"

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

// The controls as they stood before the last Optimize, for Undo. Texts are kept whole, so that
// Undo gives back exactly what the user had.
struct TaskingMemo {
    std::string maxWait;
    std::string timeslice;
    std::string threads;
    int absolute = 0;
};
TaskingMemo TaskingUndoState;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters are compared without regard to case, the ASCII letters only, as the engine does.
bool EqualsIgnoringCase(const std::string& text, const std::string& word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(word[i])) {
            return false;
        }
    }
    return true;
}

std::string FieldText(HWND page, ULONG field) {
    return WinQueryDlgItemText(page, field, std::numeric_limits<LONG>::max());
}

bool IsChecked(HWND page, ULONG button) {
    return WinSendDlgItemMsg(page, button, BM_QUERYCHECK, MPVOID, MPVOID) != 0;
}

void Check(HWND page, ULONG button) {
    WinSendDlgItemMsg(page, button, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
}

// Shows a statement's value, or the system's own value when the file does not set it.
void ShowValue(HWND page, ULONG field, const std::string& key, const std::string& otherwise) {
    const std::string value = QuerySetting(ConfigFile, key);
    WinSetDlgItemText(page, field, value.empty() ? otherwise : value);
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    ShowValue(page, kMaxWaitField, kMaxWaitKey, "3");
    ShowValue(page, kTimesliceField, kTimesliceKey, kDefaultTimeslice);
    ShowValue(page, kThreadsField, kThreadsKey, "64");
    const bool absolute = EqualsIgnoringCase(QuerySetting(ConfigFile, kPriorityKey), kAbsolute);
    Check(page, absolute ? kAbsoluteButton : kDynamicButton);
    return 0;
}

// Writes the statements in order; the first failure is shown and ends the page's Save.
ResultText WriteStatements(HWND page) {
    ResultText result =
        WriteSetting(ConfigFile, ConfigTemp, kMaxWaitKey, FieldText(page, kMaxWaitField));
    if (!result.empty()) {
        return result;
    }
    const std::string timeslice = FieldText(page, kTimesliceField);
    if (timeslice.empty() || EqualsIgnoringCase(timeslice, kDefaultTimeslice)) {
        result = DeleteSetting(ConfigFile, ConfigTemp, kTimesliceKey);
    } else {
        result = WriteSetting(ConfigFile, ConfigTemp, kTimesliceKey, timeslice);
    }
    if (!result.empty()) {
        return result;
    }
    result = WriteSetting(ConfigFile, ConfigTemp, kThreadsKey, FieldText(page, kThreadsField));
    if (!result.empty()) {
        return result;
    }
    if (IsChecked(page, kDynamicButton)) {
        return DeleteSetting(ConfigFile, ConfigTemp, kPriorityKey);
    }
    if (IsChecked(page, kAbsoluteButton)) {
        return WriteSetting(ConfigFile, ConfigTemp, kPriorityKey, kAbsolute);
    }
    return {};
}

MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const ResultText result = WriteStatements(page);
    if (!result.empty()) {
        ShowErrorBox(page, result);
    }
    return 0;
}

// Proposes the values that suit most systems: the system's own waiting time and time slices,
// room for 256 threads, and the system's dynamic priority.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    TaskingUndoState.maxWait = FieldText(page, kMaxWaitField);
    TaskingUndoState.timeslice = FieldText(page, kTimesliceField);
    TaskingUndoState.threads = FieldText(page, kThreadsField);
    TaskingUndoState.absolute = IsChecked(page, kAbsoluteButton) ? 1 : 0;
    WinSetDlgItemText(page, kMaxWaitField, "3");
    WinSetDlgItemText(page, kTimesliceField, kDefaultTimeslice);
    WinSetDlgItemText(page, kThreadsField, "256");
    Check(page, kDynamicButton);
    WinEnableWindow(WinWindowFromID(page, kUndoButton), TRUE);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    WinSetDlgItemText(page, kMaxWaitField, TaskingUndoState.maxWait);
    WinSetDlgItemText(page, kTimesliceField, TaskingUndoState.timeslice);
    WinSetDlgItemText(page, kThreadsField, TaskingUndoState.threads);
    Check(page, TaskingUndoState.absolute == 1 ? kAbsoluteButton : kDynamicButton);
    WinEnableWindow(WinWindowFromID(page, kUndoButton), FALSE);
    return 0;
}

const CommandRow CommandTable[] = {
    {DID_OK, DestroyThePage},      {DID_CANCEL, AnswerOne}, {CMD_SAVE, Save},
    {CMD_OPTIMIZE_PAGE, Optimize}, {CMD_PAGE_UNDO, Undo},   {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},       {WM_HELP, ShowPageHelp<kHelpPanel>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpTaskingPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
