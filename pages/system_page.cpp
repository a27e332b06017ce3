// The System page: six CONFIG.SYS statements that concern the whole system. BUFFERS= and
// SET PROMPT= are texts written back as typed (the buffers checked only against 100);
// PROTECTONLY=, PRIORITY_DISK_IO= and SET KEYS= are check boxes written as YES/NO and ON/OFF.
// SET DELDIR= is not typed here: switching Undelete on copies the value of the remark line
// REM SET DELDIR= that CONFIG.SYS carries, switching it off removes the statement.

#include <string>

#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_procedure.h"
#include "kit/page_windows.h"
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

// The controls as they stood before the last Optimize, for Undo. Texts are kept whole, so that
// Undo gives back exactly what the user had.
struct SystemMemo {
    std::string buffers;
    std::string prompt;
    int keys = 0;
    int protectOnly = 0;
    int undelete = 0;
    int priorityDisk = 0;
};
SystemMemo SystemUndoState;

using tollvane::EqualsIgnoringCase;

void ShowText(HWND page, ULONG field, const std::string& key, const std::string& otherwise) {
    const std::string value = QuerySetting(ConfigFile, key);
    SetFieldText(page, field, value.empty() ? otherwise : value);
}

void ShowSwitch(HWND page, ULONG box, const std::string& key, const std::string& on) {
    SetCheck(page, box, EqualsIgnoringCase(QuerySetting(ConfigFile, key), on));
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    ShowText(page, kBuffersField, kBuffersKey, kDefaultBuffers);
    ShowText(page, kPromptField, kPromptKey, kDefaultPrompt);
    ShowSwitch(page, kKeysBox, kKeysKey, "ON");
    ShowSwitch(page, kProtectOnlyBox, kProtectOnlyKey, "YES");
    ShowSwitch(page, kPriorityDiskBox, kPriorityDiskKey, "YES");
    SetCheck(page, kUndeleteBox, !QuerySetting(ConfigFile, kDeldirKey).empty());
    return 0;
}

// One statement the page writes, and the message shown when it cannot be written.
bool Write(HWND page, const std::string& key, const std::string& value, const char* name) {
    if (WriteSetting(ConfigFile, ConfigTemp, key, value).empty()) {
        return true;
    }
    ShowErrorBox(page, std::string("Error writing ") + name + " setting to CONFIG.SYS file.");
    return false;
}

// SET DELDIR= follows the Undelete box: on, it takes the value of the REM SET DELDIR= line,
// which stays in the file as it is; off, every SET DELDIR= line goes.
void SaveUndelete(HWND page) {
    if (!IsChecked(page, kUndeleteBox)) {
        if (!DeleteSetting(ConfigFile, ConfigTemp, kDeldirKey).empty()) {
            ShowErrorBox(page, kDeldirDeleteFailed);
        }
        return;
    }
    const std::string directories = QuerySetting(ConfigFile, kDeldirRemarkKey);
    if (directories.empty()) {
        ShowWarningBox(page, kNoDeldirRemark);
        return;
    }
    Write(page, kDeldirKey, directories, "SET DELDIR");
}

// The statements in order; the first failure is shown and ends the page's Save, what was
// written before it stays written.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const std::string buffers = FieldText(page, kBuffersField);
    if (ReadNumber(buffers) > kMostBuffers) {
        ShowErrorBox(page, kTooManyBuffers);
        return 0;
    }
    if (Write(page, kBuffersKey, buffers, "BUFFERS") &&
        Write(page, kPromptKey, FieldText(page, kPromptField), "PROMPT") &&
        Write(page, kProtectOnlyKey, IsChecked(page, kProtectOnlyBox) ? "YES" : "NO",
              "PROTECTONLY") &&
        Write(page, kPriorityDiskKey, IsChecked(page, kPriorityDiskBox) ? "YES" : "NO",
              "PRIORITY_DISK_IO") &&
        Write(page, kKeysKey, IsChecked(page, kKeysBox) ? "ON" : "OFF", "SET KEYS")) {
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
    SystemUndoState.buffers = FieldText(page, kBuffersField);
    SystemUndoState.prompt = FieldText(page, kPromptField);
    SystemUndoState.keys = IsChecked(page, kKeysBox) ? 1 : 0;
    SystemUndoState.protectOnly = IsChecked(page, kProtectOnlyBox) ? 1 : 0;
    SystemUndoState.undelete = IsChecked(page, kUndeleteBox) ? 1 : 0;
    SystemUndoState.priorityDisk = IsChecked(page, kPriorityDiskBox) ? 1 : 0;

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
    SetFieldText(page, kBuffersField, SystemUndoState.buffers);
    SetFieldText(page, kPromptField, SystemUndoState.prompt);
    SetCheck(page, kKeysBox, SystemUndoState.keys != 0);
    SetCheck(page, kProtectOnlyBox, SystemUndoState.protectOnly != 0);
    SetCheck(page, kUndeleteBox, SystemUndoState.undelete != 0);
    SetCheck(page, kPriorityDiskBox, SystemUndoState.priorityDisk != 0);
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

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable};

}  // namespace

MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
