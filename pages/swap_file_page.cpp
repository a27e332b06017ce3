// The SwapFile page: the SWAPPATH= statement of CONFIG.SYS, shown whole as one text. Its value
// is the directory of the swap file, then, after blanks, numbers in kilobytes, the last of
// which is the size the swap file starts with. Save refuses an empty value and a directory
// that does not exist, and writes the directory with a closing backslash. Optimize raises the
// starting size to one that suits the installed memory.

#include <optional>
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
#include "platform/base/blanks.h"
#include "platform/base_services.h"

namespace {

constexpr ULONG kSwapPathField = 5;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 4;

// A directory this short is a drive root (C: or C:\), which is never refused.
constexpr std::size_t kDriveRootLength = 3;

const std::string kSwapPathKey = "SWAPPATH=";

const std::string kBlankValue = "SWAPPATH setting can not be blank.";
const std::string kNoDirectory = "Specified SWAP directory not found; Not saving.";
const std::string kWriteFailed = "Error writing SWAPPATH setting to CONFIG.SYS file.";

using tollvane::IsBlank;

std::size_t FirstBlank(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsBlank(text[at])) {
            return at;
        }
    }
    return std::string::npos;
}

std::size_t LastBlank(const std::string& text) {
    for (std::size_t at = text.size(); at > 0; --at) {
        if (IsBlank(text[at - 1])) {
            return at - 1;
        }
    }
    return std::string::npos;
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    const std::string value = QuerySetting(ConfigFile, kSwapPathKey);
    if (!value.empty()) {
        SetFieldText(page, kSwapPathField,
                     value);  // without the statement the field keeps its text
    }
    return 0;
}

bool DirectoryFound(const std::string& directory) {
    FILESTATUS3 status;
    return DosQueryPathInfo(directory, FIL_STANDARD, &status, sizeof status) == NO_ERROR;
}

// The directory that the field's value names before its sizes, without a closing backslash;
// nullopt for a value that is a directory alone.
std::optional<std::string> SwapDirectory(const std::string& text) {
    const std::size_t blank = FirstBlank(text);
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    std::string directory = text.substr(0, blank);
    if (!directory.empty() && directory.back() == '\\') {
        directory.pop_back();
    }
    return directory;
}

// The value as Save writes it: a directory alone as typed, unchecked; a directory with sizes
// with a closing backslash.
Proposal ProposeSwapPath(HWND page) {
    const std::string text = FieldText(page, kSwapPathField);
    const std::optional<std::string> directory = SwapDirectory(text);
    if (!directory) {
        return {Proposal::Write, text};
    }
    const bool closed = !directory->empty() && directory->back() == '\\';
    return {Proposal::Write, *directory + (closed ? "" : "\\") + text.substr(FirstBlank(text))};
}

const ControlRow kControls[] = {
    {kSwapPathField, ControlKind::Text, Statement(0), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "SWAPPATH=", ProposeSwapPath},
};

const PageControls Controls = {kControls, kStatements};

// The field as it stood before the last Optimize, for Undo, kept whole.
ControlMemo SwapUndoState;

// A Save that the user changed the field for refuses an empty value and a directory that does
// not exist.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (ChangedStatements(page) == 0) {
        return 0;
    }
    const std::string text = FieldText(page, kSwapPathField);
    if (text.empty()) {
        ShowErrorBox(page, kBlankValue);
        return 0;
    }
    const std::optional<std::string> directory = SwapDirectory(text);
    if (directory && directory->size() > kDriveRootLength && !DirectoryFound(*directory)) {
        ShowWarningBox(page, kNoDirectory);
        return 0;
    }
    ResultText result;
    if (SaveStatement(page, 0, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, kWriteFailed);
    }
    return 0;
}

// The starting size that suits the installed memory, in kilobytes: the less memory, the more
// the system swaps, and the larger the swap file should start.
long long ProposedSize(ULONG memoryBytes) {
    const ULONG megabytes = memoryBytes / 1024 / 1024;
    if (megabytes >= 20) {
        return 1024;
    }
    if (megabytes >= 16) {
        return 2048;
    }
    if (megabytes >= 12) {
        return 4096;
    }
    if (megabytes >= 10) {
        return 5120;
    }
    if (megabytes >= 8) {
        return 8192;
    }
    if (megabytes >= 6) {
        return 10240;
    }
    return 12288;
}

// Raises the last number of the value to the proposed starting size; it never lowers it and
// leaves the directory and the other numbers alone.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    SwapUndoState = KeepUndoControls(page, Controls);
    ULONG memory = 0;
    const APIRET rc = DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_TOTPHYSMEM, &memory, sizeof memory);
    if (rc != NO_ERROR) {
        ShowErrorBox(page, "DosQuerySysInfo failure, rc == " + std::to_string(rc));
        return 0;
    }
    const long long proposed = ProposedSize(memory);
    std::string text = FieldText(page, kSwapPathField);
    TrimBlanks(text);
    const std::size_t blank = LastBlank(text);
    if (blank != std::string::npos) {
        std::string current = text.substr(blank + 1);
        if (ReadNumber(TrimBlanks(current)) >= proposed) {
            return 0;
        }
        text.erase(blank);
    }
    SetFieldText(page, kSwapPathField, text + " " + std::to_string(proposed));
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, SwapUndoState);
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

MRESULT wpSwapFilePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
