// The Startup page: what the desktop shell does when it starts. SET AUTOSTART= lists the shell
// components that start (PROGRAMS, TASKLIST, FOLDERS, CONNECTIONS), one check box each;
// SET RESTARTOBJECTS= says whether the objects that were open are started again: YES, NO or
// STARTUPFOLDERSONLY, the last optionally followed by ",REBOOTONLY". Reboot Only can be chosen
// only together with Startup Folders Only. Save rebuilds both statements from the controls,
// keeping the autostart components that the page has no box for.

#include <string>

#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/statement_writes.h"
#include "kit/text_helpers.h"
#include "pages/pages.h"
#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"

namespace {

constexpr ULONG kProgramsBox = 3;
constexpr ULONG kTaskListBox = 4;
constexpr ULONG kFoldersBox = 5;
constexpr ULONG kConnectionsBox = 6;
constexpr ULONG kYesButton = 7;
constexpr ULONG kNoButton = 8;
constexpr ULONG kStartupFoldersButton = 9;
constexpr ULONG kRebootOnlyBox = 10;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 3;

const std::string kAutostartKey = "SET AUTOSTART=";
const std::string kRestartKey = "SET RESTARTOBJECTS=";

const std::string kYes = "YES";
const std::string kNo = "NO";
const std::string kStartupFolders = "STARTUPFOLDERSONLY";
const std::string kRebootOnly = "REBOOTONLY";

const std::string kFoldersQuestion = "Are you sure you want to disable the folders on startup?";
const std::string kRestartWriteFailed = "Error writing settings from the STARTUP page!";

// The autostart words, in the order Save writes them, with their check boxes.
struct AutostartWord {
    ULONG box;
    const char* word;
};
constexpr AutostartWord kAutostartWords[] = {
    {kProgramsBox, "PROGRAMS"},
    {kTaskListBox, "TASKLIST"},
    {kFoldersBox, "FOLDERS"},
    {kConnectionsBox, "CONNECTIONS"},
};

// The controls as they stood before the last Optimize, for Undo.
ControlMemo StartupUndoState;

bool Contains(const std::string& text, const std::string& word) {
    return text.find(word) != std::string::npos;
}

// Reboot Only qualifies Startup Folders Only and means nothing without it.
void FollowStartupFoldersChoice(HWND page) {
    EnableControl(page, kRebootOnlyBox, IsChecked(page, kStartupFoldersButton));
}

void DisableRebootOnly(HWND page) {
    SetCheck(page, kRebootOnlyBox, false);
    EnableControl(page, kRebootOnlyBox, false);
}

void ShowAutostart(HWND page) {
    const std::string value = tollvane::AsciiUpperText(QuerySetting(ConfigFile, kAutostartKey));
    if (value.empty()) {
        return;  // no statement: the boxes keep what they show
    }
    for (const AutostartWord& word : kAutostartWords) {
        SetCheck(page, word.box, Contains(value, word.word));
    }
}

// When several words occur, Startup Folders Only wins over No, and No over Yes.
void ShowRestart(HWND page) {
    const std::string value = tollvane::AsciiUpperText(QuerySetting(ConfigFile, kRestartKey));
    if (value.empty()) {
        // Without the statement the shell restarts everything.
        SetCheck(page, kYesButton, true);
        DisableRebootOnly(page);
        return;
    }
    // A value that names none of the choices checks none, also over an earlier Load's choice.
    SetCheck(page, kYesButton, false);
    SetCheck(page, kNoButton, false);
    if (Contains(value, kYes)) {
        SetCheck(page, kYesButton, true);
    }
    if (Contains(value, kNo)) {
        SetCheck(page, kNoButton, true);
    }
    SetCheck(page, kStartupFoldersButton, Contains(value, kStartupFolders));
    SetCheck(page, kRebootOnlyBox, Contains(value, kRebootOnly));
    FollowStartupFoldersChoice(page);
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    ShowAutostart(page);
    ShowRestart(page);
    return 0;
}

// Clicking Startup Folders Only makes Reboot Only available; clicking Yes or No takes it away.
MRESULT Control(HWND page, ULONG, MPARAM mp1, MPARAM) {
    if (SHORT2FROMMP(mp1) != BN_CLICKED) {
        return 0;
    }
    const USHORT from = SHORT1FROMMP(mp1);
    if (from == kStartupFoldersButton) {
        if (IsChecked(page, kStartupFoldersButton)) {
            EnableControl(page, kRebootOnlyBox, true);
        } else {
            DisableRebootOnly(page);
        }
    } else if (from == kYesButton || from == kNoButton) {
        DisableRebootOnly(page);
    }
    return 0;
}

bool IsPageWord(const std::string& item) {
    const std::string word = tollvane::AsciiUpperText(std::string(tollvane::TrimmedBlanks(item)));
    for (const AutostartWord& known : kAutostartWords) {
        if (word == known.word) {
            return true;
        }
    }
    return false;
}

// The checked boxes' words in their order; then the items of the file's statement that the
// page has no box for (LAUNCHPAD, WARPCENTER and the like), as the file has them, so that a
// Save never takes a component away that the user did not switch off.
std::string AutostartValue(HWND page) {
    std::string value;
    for (const AutostartWord& word : kAutostartWords) {
        if (IsChecked(page, word.box)) {
            value += value.empty() ? "" : ",";
            value += word.word;
        }
    }
    for (const std::string& item : SplitAtCommas(QuerySetting(ConfigFile, kAutostartKey))) {
        if (!tollvane::TrimmedBlanks(item).empty() && !IsPageWord(item)) {
            value += value.empty() ? "" : ",";
            value += item;
        }
    }
    return value;
}

// The restart value of the checked choice; empty when no choice is checked.
std::string RestartValue(HWND page) {
    if (IsChecked(page, kStartupFoldersButton)) {
        return IsChecked(page, kRebootOnlyBox) ? kStartupFolders + "," + kRebootOnly
                                               : kStartupFolders;
    }
    if (IsChecked(page, kNoButton)) {
        return kNo;
    }
    if (IsChecked(page, kYesButton)) {
        return kYes;
    }
    return {};
}

enum StartupStatement : unsigned { Autostart, Restart };

Proposal ProposeAutostart(HWND page) {
    return {Proposal::Write, AutostartValue(page)};
}

// With no choice checked (the file named none the page knows) the statement stays as the file
// has it, rather than losing its value.
Proposal ProposeRestart(HWND page) {
    std::string restart = RestartValue(page);
    return restart.empty() ? Proposal{} : Proposal{Proposal::Write, std::move(restart)};
}

const ControlRow kControls[] = {
    {kProgramsBox, ControlKind::Check, Statement(Autostart), true},
    {kTaskListBox, ControlKind::Check, Statement(Autostart), true},
    {kFoldersBox, ControlKind::Check, Statement(Autostart), true},
    {kConnectionsBox, ControlKind::Check, Statement(Autostart), true},
    {kYesButton, ControlKind::Check, Statement(Restart), true},
    {kNoButton, ControlKind::Check, Statement(Restart), true},
    {kStartupFoldersButton, ControlKind::Check, Statement(Restart), true},
    {kRebootOnlyBox, ControlKind::Check, Statement(Restart), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET AUTOSTART=", ProposeAutostart},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET RESTARTOBJECTS=", ProposeRestart},
};

const PageControls Controls = {kControls, kStatements};

// Writes the statements whose controls the user changed.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const StatementSet changed = ChangedStatements(page);
    ResultText result;
    if ((changed & Statement(Autostart)) != 0) {
        // A desktop without its folders leaves the user with nothing to work with.
        if (!IsChecked(page, kFoldersBox) &&
            AskQuestion(page, kFoldersQuestion, "Warning") == MBID_NO) {
            return 0;
        }
        if (SaveStatement(page, Autostart, result) == WriteOutcome::Failed) {
            ShowErrorBox(page, result);
            return 0;
        }
    }
    if ((changed & Statement(Restart)) != 0 &&
        SaveStatement(page, Restart, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, kRestartWriteFailed);
    }
    return 0;
}

// Proposes a quick start that still opens the desktop: programs, the task list and the folders
// start, and only the Startup folders are opened again, after a reboot only.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    StartupUndoState = KeepUndoControls(page, Controls);
    SetCheck(page, kProgramsBox, true);
    SetCheck(page, kTaskListBox, true);
    SetCheck(page, kFoldersBox, true);
    SetCheck(page, kStartupFoldersButton, true);
    EnableControl(page, kRebootOnlyBox, true);
    SetCheck(page, kRebootOnlyBox, true);
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, StartupUndoState);
    FollowStartupFoldersChoice(page);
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
    {WM_CONTROL, Control},
    {0, nullptr},
};

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpStartupPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
