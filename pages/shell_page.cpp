// The Shell page: the desktop shell (SET RUNWORKPLACE=) and the command processor
// (SET COMSPEC=) of CONFIG.SYS, each shown in an entry field and written back as typed.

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

namespace {

constexpr ULONG kWorkplaceField = 3;
constexpr ULONG kComspecField = 4;
constexpr USHORT kFieldLimit = 144;
constexpr USHORT kHelpPanel = 5;

const std::string kWorkplaceKey = "SET RUNWORKPLACE=";
const std::string kComspecKey = "SET COMSPEC=";

enum ShellStatement : unsigned { Workplace, Comspec };

Proposal ProposeWorkplace(HWND page) {
    return {Proposal::Write, FieldText(page, kWorkplaceField)};
}
Proposal ProposeComspec(HWND page) {
    return {Proposal::Write, FieldText(page, kComspecField)};
}

const ControlRow kControls[] = {
    {kWorkplaceField, ControlKind::Text, Statement(Workplace), false},
    {kComspecField, ControlKind::Text, Statement(Comspec), false},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET RUNWORKPLACE=", ProposeWorkplace},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SET COMSPEC=", ProposeComspec},
};

const PageControls Controls = {kControls, kStatements};

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    SetTextLimit(page, kWorkplaceField, kFieldLimit);
    SetTextLimit(page, kComspecField, kFieldLimit);
    SetFieldText(page, kWorkplaceField, QuerySetting(ConfigFile, kWorkplaceKey));
    SetFieldText(page, kComspecField, QuerySetting(ConfigFile, kComspecKey));
    return 0;
}

// A shell that names no existing program would leave the system without a desktop or a
// command line, so the user confirms it first; Enter answers No, the safe answer. False when
// the user answers No.
bool ConfirmShell(HWND page, const std::string& program) {
    if (FileExists(program)) {
        return true;
    }
    return AskQuestion(page, "Unable to find " + program + "! Continue??", "WARNING", std::string(),
                       MB_DEFBUTTON2) != MBID_NO;
}

// Checks and writes one statement when the user changed its field. False when the user chose
// to stop this page's Save.
bool SaveShell(HWND page, ShellStatement statement, ULONG field) {
    if ((ChangedStatements(page) & Statement(statement)) == 0) {
        return true;
    }
    if (!ConfirmShell(page, FieldText(page, field))) {
        return false;
    }
    ResultText result;
    if (SaveStatement(page, statement, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, result);
    }
    return true;
}

MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (SaveShell(page, Workplace, kWorkplaceField)) {
        SaveShell(page, Comspec, kComspecField);
    }
    return 0;
}

const CommandRow CommandTable[] = {
    {CMD_SAVE, Save},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},
    {0, nullptr},
};

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpShellPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
