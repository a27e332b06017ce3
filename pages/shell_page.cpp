// The Shell page: the desktop shell (SET RUNWORKPLACE=) and the command processor
// (SET COMSPEC=) of CONFIG.SYS, each shown in an entry field and written back as typed.

#include <limits>
#include <string>

#include "app/command_ids.h"
#include "app/dispatch.h"
#include "app/file_settings.h"
#include "app/message_boxes.h"
#include "app/text_helpers.h"
#include "engine/engine.h"
#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

constexpr ULONG kWorkplaceField = 3;
constexpr ULONG kComspecField = 4;
constexpr USHORT kFieldLimit = 144;
constexpr USHORT kHelpPanel = 5;

const std::string kWorkplaceKey = "SET RUNWORKPLACE=";
const std::string kComspecKey = "SET COMSPEC=";

// What the field holds, whole: the statement is written exactly as it was typed.
std::string FieldText(HWND page, ULONG field) {
    return WinQueryDlgItemText(page, field, std::numeric_limits<LONG>::max());
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    WinSendDlgItemMsg(page, kWorkplaceField, EM_SETTEXTLIMIT, MPFROMSHORT(kFieldLimit), MPVOID);
    WinSendDlgItemMsg(page, kComspecField, EM_SETTEXTLIMIT, MPFROMSHORT(kFieldLimit), MPVOID);
    WinSetDlgItemText(page, kWorkplaceField, QuerySetting(ConfigFile, kWorkplaceKey));
    WinSetDlgItemText(page, kComspecField, QuerySetting(ConfigFile, kComspecKey));
    return 0;
}

// A shell that names no existing program would leave the system without a desktop or a
// command line, so the user confirms it first. False when the user answers No.
bool ConfirmShell(HWND page, const std::string& program) {
    if (FileExists(program)) {
        return true;
    }
    return AskQuestion(page, "Unable to find " + program + "! Continue??", "WARNING") != MBID_NO;
}

// Checks and writes one statement. False when the user chose to stop this page's Save.
bool SaveShell(HWND page, ULONG field, const std::string& key) {
    const std::string program = FieldText(page, field);
    if (!ConfirmShell(page, program)) {
        return false;
    }
    const ResultText result = WriteSetting(ConfigFile, ConfigTemp, key, program);
    if (!result.empty()) {
        ShowErrorBox(page, result);
    }
    return true;
}

MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (SaveShell(page, kWorkplaceField, kWorkplaceKey)) {
        SaveShell(page, kComspecField, kComspecKey);
    }
    return 0;
}

const CommandRow CommandTable[] = {
    {DID_OK, DestroyThePage},        {DID_CANCEL, AnswerOne},     {CMD_SAVE, Save},
    {CMD_OPTIMIZE_PAGE, AnswerZero}, {CMD_PAGE_UNDO, AnswerZero}, {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},       {WM_HELP, ShowPageHelp<kHelpPanel>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpShellPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
