// The DOS Settings page: the statements that shape the DOS sessions, in both files. CONFIG.SYS
// gives FILES= (open files, 20 to 255), RMSIZE= (the memory of a session), BREAK= and DOS=
// (HIGH or LOW, UMB or NOUMB); AUTOEXEC.BAT gives PATH (shown as the directories of a combo
// box list, with "+" and "-"), PROMPT, DOSKEY and SET DELDIR= (undelete). Save writes those of
// the eight statements whose controls the user changed; Optimize proposes fixed values, which
// Undo takes back. DID_OK keeps the page.

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/add_path_dialog.h"
#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/path_list.h"
#include "kit/statement_lines.h"
#include "kit/statement_writes.h"
#include "kit/text_helpers.h"
#include "pages/pages.h"
#include "platform/base/ascii_case.h"

namespace {

constexpr ULONG kPathList = 3;
constexpr ULONG kPromptField = 4;
constexpr ULONG kUndeleteBox = 5;
constexpr ULONG kDosKeyBox = 6;
constexpr ULONG kRamSizeField = 8;
constexpr ULONG kFilesField = 9;
constexpr ULONG kDosHighBox = 10;
constexpr ULONG kUmbBox = 11;
constexpr ULONG kBreakBox = 12;
constexpr USHORT kAddButton = 981;
constexpr USHORT kRemoveButton = 982;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 9;

// CONFIG.SYS
const std::string kFilesKey = "FILES=";
const std::string kRamSizeKey = "RMSIZE=";
const std::string kBreakKey = "BREAK=";
const std::string kDosKey = "DOS=";
// AUTOEXEC.BAT. PATH and PROMPT are commands: the word, a blank, the parameters. They are read
// with the same key that Save writes, so that Load shows the very line that Save replaces.
const std::string kPathKey = "PATH ";
const std::string kPromptKey = "PROMPT ";
const std::string kSetPromptKey = "SET PROMPT=";
const std::string kDosKeyKey = "DOSKEY";
const std::string kLoadHighDosKeyKey = "LOADHIGH DOSKEY";
const std::string kDelDirKey = "SET DELDIR=";
const std::string kDelDirRemarkKey = "REM SET DELDIR=";

constexpr long long kFewestFiles = 20;
constexpr long long kMostFiles = 255;

const std::string kNoPath = "No path";
const std::string kDefaultPrompt = "$i$p$g";
const std::string kDefaultRamSize = "640";
// Written when Undelete is switched on and AUTOEXEC.BAT carries no REM SET DELDIR= line with
// directories: a start that the user completes in the file (the help explains how).
const std::string kBuiltInDelDir = "C:DELETE,512; REM Add more to this line if needed.";

const std::string kFilesTooHigh = "FILES field value too high. The maximum is 255.";
const std::string kFilesTooLow = "FILES field value too low. The minimum is 20.";
const std::string kNoDelDirRemark =
    "REM SET DELDIR statement not found in AUTOEXEC.BAT file; Please see online help.";

using tollvane::EqualsIgnoringCase;

// The words of a DOS= value ("HIGH,UMB"), in capitals, without blanks around them.
std::vector<std::string> DosWords(const std::string& value) {
    std::vector<std::string> words = SplitAtCommas(tollvane::AsciiUpperText(value));
    for (std::string& word : words) {
        TrimBlanks(word);
    }
    return words;
}

bool HasWord(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool HasDosKey() {
    return HasStatement(AutoexecFile, kDosKeyKey) || HasStatement(AutoexecFile, kLoadHighDosKeyKey);
}

void LoadPath(HWND page) {
    if (LoadPathList(page, kPathList, QuerySettingTail(AutoexecFile, kPathKey)) == 0) {
        SetFieldText(page, kPathList, kNoPath);
    }
}

// The prompt of the PROMPT command; a SET PROMPT= line, when there is one as well, is shown
// instead.
std::string LoadedPrompt() {
    const std::string setPrompt = QuerySetting(AutoexecFile, kSetPromptKey);
    if (!setPrompt.empty()) {
        return setPrompt;
    }
    const std::string prompt = QuerySettingTail(AutoexecFile, kPromptKey);
    return prompt.empty() ? kDefaultPrompt : prompt;
}

// Sets every control from the files, so that a second Load (Refresh) shows what the files now
// hold and nothing of what the page showed before.
MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    SetFieldText(page, kFilesField, QuerySetting(ConfigFile, kFilesKey));
    LoadPath(page);
    SetFieldText(page, kPromptField, LoadedPrompt());
    const std::string ramSize = QuerySetting(ConfigFile, kRamSizeKey);
    SetFieldText(page, kRamSizeField, ramSize.empty() ? kDefaultRamSize : ramSize);
    SetCheck(page, kUndeleteBox, !QuerySetting(AutoexecFile, kDelDirKey).empty());
    SetCheck(page, kDosKeyBox, HasDosKey());
    const std::vector<std::string> dosWords = DosWords(QuerySetting(ConfigFile, kDosKey));
    SetCheck(page, kDosHighBox, HasWord(dosWords, "HIGH"));
    SetCheck(page, kUmbBox, HasWord(dosWords, "UMB"));
    std::string breakValue = QuerySetting(ConfigFile, kBreakKey);
    SetCheck(page, kBreakBox, EqualsIgnoringCase(TrimBlanks(breakValue), "ON"));
    return 0;
}

enum DosStatement : unsigned { Files, Path, Prompt, RamSize, Break, DosKey, Undelete, Dos };

Proposal WriteValue(std::string value) {
    return {Proposal::Write, std::move(value)};
}

Proposal ProposeFiles(HWND page) {
    return WriteValue(FieldText(page, kFilesField));
}
Proposal ProposePath(HWND page) {
    return WriteValue(JoinPathList(ListItems(page, kPathList)));
}
Proposal ProposePrompt(HWND page) {
    return WriteValue(FieldText(page, kPromptField));
}
Proposal ProposeRamSize(HWND page) {
    return WriteValue(FieldText(page, kRamSizeField));
}
Proposal ProposeBreak(HWND page) {
    return WriteValue(IsChecked(page, kBreakBox) ? "ON" : "OFF");
}

// DOSKEY on keeps every line that starts the editor as it is, with its arguments, and adds the
// bare command only when AUTOEXEC.BAT has none; off removes the DOSKEY lines, while a
// LOADHIGH DOSKEY line stays.
Proposal ProposeDosKey(HWND page) {
    if (!IsChecked(page, kDosKeyBox)) {
        return {Proposal::Remove, {}};
    }
    return HasDosKey() ? Proposal{} : WriteValue("");
}

// Undelete on keeps a SET DELDIR= statement that names directories as it is. Without one, the
// directories of the REM SET DELDIR= line are copied into SET DELDIR=; without such a line the
// built-in start is written. Off removes SET DELDIR=, and the remark stays.
Proposal ProposeUndelete(HWND page) {
    if (!IsChecked(page, kUndeleteBox)) {
        return {Proposal::Remove, {}};
    }
    if (!QuerySetting(AutoexecFile, kDelDirKey).empty()) {
        return {};
    }
    const std::string directories = QuerySetting(AutoexecFile, kDelDirRemarkKey);
    return WriteValue(directories.empty() ? kBuiltInDelDir : directories);
}

Proposal ProposeDos(HWND page) {
    const std::string high = IsChecked(page, kDosHighBox) ? "HIGH" : "LOW";
    const std::string umb = IsChecked(page, kUmbBox) ? "UMB" : "NOUMB";
    return WriteValue(high + "," + umb);
}

const ControlRow kControls[] = {
    {kFilesField, ControlKind::Text, Statement(Files), true},
    {kPathList, ControlKind::Items, Statement(Path), false},
    {kPromptField, ControlKind::Text, Statement(Prompt), true},
    {kRamSizeField, ControlKind::Text, Statement(RamSize), true},
    {kBreakBox, ControlKind::Check, Statement(Break), true},
    {kDosKeyBox, ControlKind::Check, Statement(DosKey), true},
    {kUndeleteBox, ControlKind::Check, Statement(Undelete), true},
    {kDosHighBox, ControlKind::Check, Statement(Dos), true},
    {kUmbBox, ControlKind::Check, Statement(Dos), true},
};

// Prompt shows SET PROMPT= where AUTOEXEC.BAT has it, and writes the PROMPT command.
const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "FILES=", ProposeFiles},
    {&AutoexecFile, "AUTOEXEC.BAT", StatementForm::Setting, "PATH ", ProposePath},
    {&AutoexecFile, "AUTOEXEC.BAT", StatementForm::Setting, "PROMPT ", ProposePrompt},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "RMSIZE=", ProposeRamSize},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "BREAK=", ProposeBreak},
    {&AutoexecFile, "AUTOEXEC.BAT", StatementForm::Setting, "DOSKEY", ProposeDosKey},
    {&AutoexecFile, "AUTOEXEC.BAT", StatementForm::Setting, "SET DELDIR=", ProposeUndelete},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "DOS=", ProposeDos},
};

const PageControls Controls = {kControls, kStatements};

// The controls as they stood before the last Optimize, for Undo, texts whole; the path list
// stays out of it.
ControlMemo DosUndoState;

// The changed statements in order; the first failure ends the page's Save. The file count is
// checked only when the user changed it.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const StatementSet changed = ChangedStatements(page);
    if ((changed & Statement(Files)) != 0) {
        const long long files = ReadNumber(FieldText(page, kFilesField));
        if (files > kMostFiles) {
            ShowErrorBox(page, kFilesTooHigh);
            return 0;
        }
        if (files < kFewestFiles) {
            ShowErrorBox(page, kFilesTooLow);
            return 0;
        }
    }
    for (const DosStatement statement :
         {Files, Path, Prompt, RamSize, Break, DosKey, Undelete, Dos}) {
        if ((changed & Statement(statement)) == 0) {
            continue;
        }
        if (statement == Undelete && IsChecked(page, kUndeleteBox) &&
            QuerySetting(AutoexecFile, kDelDirKey).empty() &&
            QuerySetting(AutoexecFile, kDelDirRemarkKey).empty()) {
            ShowWarningBox(page, kNoDelDirRemark);
        }
        ResultText result;
        if (SaveStatement(page, statement, result) == WriteOutcome::Failed) {
            ShowErrorBox(page, result);
            return 0;
        }
    }
    return 0;
}

// Asks for a directory and puts it ahead of the selected element, or at the end of the list
// when none is selected.
MRESULT Add(HWND page, ULONG, MPARAM, MPARAM) {
    std::string directory;
    if (RunAddPathDialog(page, directory) != 0) {
        // The closed box shows the directory just added.
        SelectItem(page, kPathList,
                   InsertItem(page, kPathList, SelectedItem(page, kPathList), directory));
    }
    return 0;
}

MRESULT Remove(HWND page, ULONG, MPARAM, MPARAM) {
    RemoveSelectedElement(page, kPathList);
    return 0;
}

// Proposes values that suit most DOS programs: 30 open files, 512 KB of memory, DOS and the
// upper memory blocks left to the programs, and Ctrl+Break checked always. The prompt, the path,
// undelete and DOSKEY stay as they are.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    DosUndoState = KeepUndoControls(page, Controls);
    SetFieldText(page, kFilesField, "30");
    SetFieldText(page, kRamSizeField, "512");
    SetCheck(page, kDosHighBox, false);
    SetCheck(page, kUmbBox, false);
    SetCheck(page, kBreakBox, true);
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, DosUndoState);
    EnableControl(page, kUndoButton, false);
    return 0;
}

const CommandRow CommandTable[] = {
    {CMD_SAVE, Save},        {kAddButton, Add},
    {kRemoveButton, Remove}, {CMD_OPTIMIZE_PAGE, Optimize},
    {CMD_PAGE_UNDO, Undo},   {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},
    {0, nullptr},
};

// DID_OK keeps the page: nothing would recreate it.
const PageRows Rows = {kHelpPanel, AnswerOne, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpDOSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
