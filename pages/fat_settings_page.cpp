// The FAT Cache page: the DISKCACHE= statement of CONFIG.SYS, the disk cache of FAT drives. The
// size, threshold and autocheck drives are entry fields and lazy write a check box; Enabled
// says whether the statement is there at all. Save rebuilds the statement from the controls,
// or removes it when Enabled is off. DID_OK keeps the page: nothing would recreate it.

#include <string>

#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/statement_writes.h"
#include "pages/cache_proposal.h"
#include "pages/fat_cache_value.h"
#include "pages/pages.h"
#include "platform/base_services.h"

namespace {

constexpr ULONG kLazyWriteBox = 3;
constexpr ULONG kEnabledBox = 4;
constexpr ULONG kSizeField = 5;
constexpr ULONG kThresholdField = 6;
constexpr ULONG kAutocheckField = 7;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 2;

// The controls that the Enabled box makes available.
constexpr ULONG kCacheControls[] = {kSizeField, kThresholdField, kAutocheckField, kLazyWriteBox};

const std::string kDiskCacheKey = "DISKCACHE=";
const std::string kDefaultThreshold = "default";
const std::string kProposedThreshold = "32";

const std::string kSizeBlank = "FAT Cache Size field cannot be blank.";
const std::string kWriteFailed = "Error writing the FAT cache settings to CONFIG.SYS file.";
const std::string kDeleteFailed = "Error deleting the FAT cache settings from CONFIG.SYS file.";

DiskCacheItems ShownItems(HWND page) {
    DiskCacheItems items;
    items.size = FieldText(page, kSizeField);
    items.lazyWrite = IsChecked(page, kLazyWriteBox);
    items.threshold = FieldText(page, kThresholdField);
    items.driveLetters = FieldText(page, kAutocheckField);
    return items;
}

// Enabled: the statement rebuilt from the controls; off: it goes.
Proposal ProposeDiskCache(HWND page) {
    if (!IsChecked(page, kEnabledBox)) {
        return {Proposal::Remove, {}};
    }
    return {Proposal::Write, BuildDiskCache(ShownItems(page))};
}

const ControlRow kControls[] = {
    {kEnabledBox, ControlKind::Check, Statement(0), false},
    {kSizeField, ControlKind::Text, Statement(0), true},
    {kThresholdField, ControlKind::Text, Statement(0), true},
    {kAutocheckField, ControlKind::Text, Statement(0), true},
    {kLazyWriteBox, ControlKind::Check, Statement(0), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "DISKCACHE=", ProposeDiskCache},
};

const PageControls Controls = {kControls, kStatements};

// The controls as they stood before the last Optimize, for Undo, texts whole.
ControlMemo FatUndoState;

void EnableCacheControls(HWND page, bool enabled) {
    for (ULONG id : kCacheControls) {
        EnableControl(page, id, enabled);
    }
}

// Without the statement the page shows Enabled off and its controls unavailable, keeping their
// texts, so that switching Enabled on again offers what they held. With it, every field shows
// what the statement says; only the Enabled box makes the controls available again.
MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    const std::string value = QuerySetting(ConfigFile, kDiskCacheKey);
    if (value.empty()) {
        SetCheck(page, kEnabledBox, false);
        EnableCacheControls(page, false);
        return 0;
    }
    const DiskCacheItems items = ReadDiskCache(value);
    SetFieldText(page, kSizeField, items.size);
    SetFieldText(page, kThresholdField,
                 items.threshold.empty() ? kDefaultThreshold : items.threshold);
    SetFieldText(page, kAutocheckField, items.driveLetters);
    SetCheck(page, kLazyWriteBox, items.lazyWrite);
    SetCheck(page, kEnabledBox, true);
    return 0;
}

// Clicking Enabled makes the cache controls available or takes them away.
MRESULT Control(HWND page, ULONG, MPARAM mp1, MPARAM) {
    if (SHORT1FROMMP(mp1) == kEnabledBox && SHORT2FROMMP(mp1) == BN_CLICKED) {
        EnableCacheControls(page, IsChecked(page, kEnabledBox));
    }
    return 0;
}

// Only when the user changed a control of the statement.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (ChangedStatements(page) == 0) {
        return 0;
    }
    const bool enabled = IsChecked(page, kEnabledBox);
    if (enabled && FieldText(page, kSizeField).empty()) {
        ShowErrorBox(page, kSizeBlank);
        return 0;
    }
    ResultText result;
    if (SaveStatement(page, 0, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, enabled ? kWriteFailed : kDeleteFailed);
    }
    return 0;
}

// Proposes a cache of one twentieth of the memory with lazy write, a threshold of 32 sectors,
// and autocheck of every drive present from C on. Nothing is written before the next Save.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    if (!IsChecked(page, kEnabledBox)) {
        return 0;
    }
    FatUndoState = KeepUndoControls(page, Controls);

    ULONG memory = 0;
    const APIRET rc = DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_TOTPHYSMEM, &memory, sizeof memory);
    if (rc != NO_ERROR) {
        ShowErrorBox(page, "DosQuerySysInfo failure, rc == " + std::to_string(rc));
        return 0;
    }
    SetFieldText(page, kSizeField, ProposedCacheSize(memory));
    SetFieldText(page, kThresholdField, kProposedThreshold);
    SetCheck(page, kLazyWriteBox, true);
    std::string letters;
    if (PresentDriveLetters(letters)) {
        SetFieldText(page, kAutocheckField, letters);
    }
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, FatUndoState);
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

const PageRows Rows = {kHelpPanel, AnswerOne, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpFATSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
