// The System page: six CONFIG.SYS statements that concern the whole system. BUFFERS= and
// SET PROMPT= are texts written back as typed (the buffers checked only against 100);
// PROTECTONLY=, PRIORITY_DISK_IO= and SET KEYS= are check boxes written as YES/NO and ON/OFF.
// SET DELDIR= is not typed here: switching Undelete on copies the value of the remark line
// REM SET DELDIR= that CONFIG.SYS carries, switching it off removes the statement.

#include <optional>
#include <string>

#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/page_windows.h"
#include "kit/statement_writes.h"
#include "kit/text_helpers.h"
#include "pages/pages.h"
#include "platform/base/ascii_case.h"

namespace {

constexpr ULONG kBuffersField = 3;
constexpr ULONG kProtectOnlyBox = 5;
constexpr ULONG kPriorityDiskBox = 7;
constexpr ULONG kKeysBox = 8;
constexpr ULONG kUndeleteBox = 9;
constexpr ULONG kPromptField = 10;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 7;

// The Enabled check box of the FAT cache and HPFS cache pages.
constexpr ULONG kCacheEnabledBox = 4;

constexpr long long kMostBuffers = 100;

const std::string kBuffersKey = "BUFFERS=";
const std::string kPromptKey = "SET PROMPT=";
const std::string kProtectOnlyKey = "PROTECTONLY=";
const std::string kPriorityDiskKey = "PRIORITY_DISK_IO=";
const std::string kKeysKey = "SET KEYS=";
const std::string kDeldirKey = "SET DELDIR=";
const std::string kDeldirRemarkKey = "REM SET DELDIR=";

const std::string kDefaultBuffers = "30";
const std::string kDefaultPrompt = "$i[$p]";

const std::string kTooManyBuffers = "BUFFERS value must not be over 100.";
const std::string kNoDeldirRemark =
    "REM SET DELDIR statement not found in CONFIG.SYS; Please see online Help.";
const std::string kDeldirDeleteFailed = "Error deleting SET DELDIR setting from CONFIG.SYS file.";

// The statements, in the order Save writes them.
enum SystemStatement : unsigned { Buffers, Prompt, ProtectOnly, PriorityDisk, Keys, Deldir };

Proposal WriteValue(std::string value) {
    return {Proposal::Write, std::move(value)};
}

Proposal ProposeBuffers(HWND page) {
    return WriteValue(FieldText(page, kBuffersField));
}
Proposal ProposePrompt(HWND page) {
    return WriteValue(FieldText(page, kPromptField));
}
Proposal ProposeProtectOnly(HWND page) {
    return WriteValue(IsChecked(page, kProtectOnlyBox) ? "YES" : "NO");
}
Proposal ProposePriorityDisk(HWND page) {
    return WriteValue(IsChecked(page, kPriorityDiskBox) ? "YES" : "NO");
}
Proposal ProposeKeys(HWND page) {
    return WriteValue(IsChecked(page, kKeysBox) ? "ON" : "OFF");
}
// On, SET DELDIR= takes the directories of the REM SET DELDIR= line (none: nothing is written);
// off, it goes.
Proposal ProposeDeldir(HWND page) {
    if (!IsChecked(page, kUndeleteBox)) {
        return {Proposal::Remove, {}};
    }
    std::string directories = QuerySetting(ConfigFile, kDeldirRemarkKey);
    return directories.empty() ? Proposal{} : WriteValue(std::move(directories));
}

const ControlRow kControls[] = {
    {kBuffersField, ControlKind::Text, Statement(Buffers), true},
    {kPromptField, ControlKind::Text, Statement(Prompt), true},
    {kProtectOnlyBox, ControlKind::Check, Statement(ProtectOnly), true},
    {kPriorityDiskBox, ControlKind::Check, Statement(PriorityDisk), true},
    {kKeysBox, ControlKind::Check, Statement(Keys), true},
    {kUndeleteBox, ControlKind::Check, Statement(Deldir), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "BUFFERS=", ProposeBuffers},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET PROMPT=", ProposePrompt},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "PROTECTONLY=", ProposeProtectOnly},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "PRIORITY_DISK_IO=", ProposePriorityDisk},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET KEYS=", ProposeKeys},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET DELDIR=", ProposeDeldir},
};

const PageControls Controls = {kControls, kStatements};

// The controls as they stood before the last Optimize, for Undo. Texts are kept whole, so that
// Undo gives back exactly what the user had.
ControlMemo SystemUndoState;

using tollvane::EqualsIgnoringCase;

void ShowText(HWND page, ULONG field, const std::string& key, const std::string& otherwise) {
    const std::string value = QuerySetting(ConfigFile, key);
    SetFieldText(page, field, value.empty() ? otherwise : value);
}

void ShowSwitch(HWND page, ULONG box, const std::string& key, const std::string& on) {
    SetCheck(page, box, EqualsIgnoringCase(QuerySetting(ConfigFile, key), on));
}

// Without PRIORITY_DISK_IO= the system gives the program in the foreground priority, as YES.
MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    ShowText(page, kBuffersField, kBuffersKey, kDefaultBuffers);
    ShowText(page, kPromptField, kPromptKey, kDefaultPrompt);
    ShowSwitch(page, kKeysBox, kKeysKey, "ON");
    ShowSwitch(page, kProtectOnlyBox, kProtectOnlyKey, "YES");
    const std::optional<std::string> priority =
        FindStatement(ConfigFile, StatementForm::Setting, kPriorityDiskKey);
    SetCheck(page, kPriorityDiskBox, !priority || EqualsIgnoringCase(*priority, "YES"));
    SetCheck(page, kUndeleteBox, !QuerySetting(ConfigFile, kDeldirKey).empty());
    return 0;
}

// One changed statement, and the message shown when it cannot be written. False when the
// page's Save must stop.
bool Write(HWND page, StatementSet changed, SystemStatement statement, const char* name) {
    if ((changed & Statement(statement)) == 0) {
        return true;
    }
    ResultText result;
    if (SaveStatement(page, statement, result) != WriteOutcome::Failed) {
        return true;
    }
    ShowErrorBox(page, std::string("Error writing ") + name + " setting to CONFIG.SYS file.");
    return false;
}

// SET DELDIR= follows the Undelete box: on, it takes the value of the REM SET DELDIR= line,
// which stays in the file as it is; off, every SET DELDIR= line goes.
void SaveUndelete(HWND page) {
    if (IsChecked(page, kUndeleteBox) && QuerySetting(ConfigFile, kDeldirRemarkKey).empty()) {
        ShowWarningBox(page, kNoDeldirRemark);
        return;
    }
    ResultText result;
    if (SaveStatement(page, Deldir, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, IsChecked(page, kUndeleteBox)
                               ? std::string("Error writing SET DELDIR setting to CONFIG.SYS file.")
                               : kDeldirDeleteFailed);
    }
}

// The changed statements in order; the first failure is shown and ends the page's Save, what
// was written before it stays written. A statement the user did not change is neither checked
// nor written.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const StatementSet changed = ChangedStatements(page);
    if ((changed & Statement(Buffers)) != 0 &&
        ReadNumber(FieldText(page, kBuffersField)) > kMostBuffers) {
        ShowErrorBox(page, kTooManyBuffers);
        return 0;
    }
    if (Write(page, changed, Buffers, "BUFFERS") && Write(page, changed, Prompt, "PROMPT") &&
        Write(page, changed, ProtectOnly, "PROTECTONLY") &&
        Write(page, changed, PriorityDisk, "PRIORITY_DISK_IO") &&
        Write(page, changed, Keys, "SET KEYS") && (changed & Statement(Deldir)) != 0) {
        SaveUndelete(page);
    }
    return 0;
}

// Whether the Enabled box of a cache page is checked; a page that is not there counts as
// unchecked.
bool CacheEnabled(PageIndex cachePage) {
    return IsChecked(PageWindows[cachePage], kCacheEnabledBox);
}

// Proposes a buffer count that suits the caches in use, and disk priority for the program in
// the foreground. The HPFS cache does its own buffering; FAT drives work through the buffers.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    SystemUndoState = KeepUndoControls(page, Controls);

    const bool hpfs = CacheEnabled(PageHpfsCache);
    const bool fat = CacheEnabled(PageFatCache);
    if (hpfs && !fat) {
        SetFieldText(page, kBuffersField, "3");
    } else if (!hpfs && fat) {
        SetFieldText(page, kBuffersField, "50");
    } else if (hpfs && fat) {
        SetFieldText(page, kBuffersField, "30");
    }
    SetCheck(page, kPriorityDiskBox, true);
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, SystemUndoState);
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

MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
