// The HPFS Cache page: the IFS= line that loads the HPFS file system with its cache, and the
// RUN= line that starts the lazy-write program CACHE.EXE. Both keys stand on other lines of a
// CONFIG.SYS too, so the page reaches these two lines only through the engine's operations for
// them. Every parameter is an entry field and lazy writing a check box; Enabled says whether
// HPFS is loaded. Save rebuilds both lines from the controls, or removes both when Enabled is
// switched off.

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
#include "pages/cache_proposal.h"
#include "pages/hpfs_cache_lines.h"
#include "pages/pages.h"
#include "platform/base/ascii_case.h"
#include "platform/base_services.h"

namespace {

constexpr ULONG kLazyWriteBox = 3;
constexpr ULONG kEnabledBox = 4;
constexpr ULONG kCacheSizeField = 5;
constexpr ULONG kAutocheckField = 7;
constexpr ULONG kRecordSizeField = 8;
constexpr ULONG kIfsProgramField = 9;
constexpr ULONG kMaxAgeField = 10;
constexpr ULONG kDiskIdleField = 11;
constexpr ULONG kBufferIdleField = 12;
constexpr ULONG kCacheProgramField = 13;
constexpr ULONG kUndoButton = CMD_PAGE_UNDO;
constexpr USHORT kHelpPanel = 10;

constexpr USHORT kProgramLimit = 144;
constexpr long long kSmallestRecord = 2;
constexpr long long kLargestRecord = 64;

// The controls of the IFS line, and those of the cache program's line.
constexpr ULONG kIfsControls[] = {kIfsProgramField, kCacheSizeField, kRecordSizeField,
                                  kAutocheckField, kLazyWriteBox};
constexpr ULONG kCacheRunControls[] = {kMaxAgeField, kDiskIdleField, kBufferIdleField,
                                       kCacheProgramField};

const std::string kDefaultCacheProgram = "\\OS2\\CACHE.EXE";

const std::string kIfsBlank = "IFS File field cannot be blank.";
const std::string kCacheBlank = "Cache file field cannot be blank.";
const std::string kRecordOutOfRange = "Record Length must be between 2 and 64.";
const std::string kIfsWriteFailed = "Error writing the HPFS cache settings to CONFIG.SYS file.";
const std::string kRunWriteFailed = "Error writing the LazyWrite info to the CONFIG.SYS file.";
const std::string kIfsDeleteFailed = "Error deleting the HPFS settings from CONFIG.SYS file.";
const std::string kRunDeleteFailed = "Error deleting the LazyWrite settings from CONFIG.SYS file.";

// What a lookup found: the line's value, or nothing. A found line always names its program (the
// HPFS line names HPFS, the cache line CACHE.EXE); any other text is the engine's report that
// CONFIG.SYS could not be read, which is no line at all.
std::string FoundValue(const std::string& looked, const std::string& name) {
    return tollvane::AsciiUpperText(looked).find(name) == std::string::npos ? std::string()
                                                                            : looked;
}

std::string HpfsLineValue() {
    return FoundValue(QueryIfsHpfs(ConfigFile), "HPFS");
}

std::string CacheRunValue() {
    return FoundValue(QueryCacheRun(ConfigFile), "CACHE.EXE");
}

enum HpfsStatement : unsigned { IfsLine, CacheRunLine };

// The IFS line's value from the controls; the parameters that the page has no field for stay as
// the file has them.
IfsParameters ShownIfs(HWND page) {
    IfsParameters ifs;
    ifs.others = ReadIfsValue(HpfsLineValue()).others;
    ifs.program = FieldText(page, kIfsProgramField);
    ifs.cacheSize = FieldText(page, kCacheSizeField);
    ifs.recordSize = FieldText(page, kRecordSizeField);
    ifs.driveLetters = FieldText(page, kAutocheckField);
    return ifs;
}

CacheRunParameters ShownCacheRun(HWND page) {
    CacheRunParameters run;
    run.others = ReadCacheRunValue(CacheRunValue()).others;
    run.program = FieldText(page, kCacheProgramField);
    run.maxAge = FieldText(page, kMaxAgeField);
    run.diskIdle = FieldText(page, kDiskIdleField);
    run.bufferIdle = FieldText(page, kBufferIdleField);
    run.lazyWrite = IsChecked(page, kLazyWriteBox);
    return run;
}

// Enabled: both lines rebuilt from the controls; off: both go.
Proposal ProposeIfs(HWND page) {
    if (!IsChecked(page, kEnabledBox)) {
        return {Proposal::Remove, {}};
    }
    return {Proposal::Write, BuildIfsValue(ShownIfs(page))};
}

Proposal ProposeCacheRun(HWND page) {
    if (!IsChecked(page, kEnabledBox)) {
        return {Proposal::Remove, {}};
    }
    return {Proposal::Write, BuildCacheRunValue(ShownCacheRun(page))};
}

constexpr StatementSet kBothLines = Statement(IfsLine) | Statement(CacheRunLine);

const ControlRow kControls[] = {
    {kEnabledBox, ControlKind::Check, kBothLines, false},
    {kIfsProgramField, ControlKind::Text, Statement(IfsLine), true},
    {kCacheSizeField, ControlKind::Text, Statement(IfsLine), true},
    {kRecordSizeField, ControlKind::Text, Statement(IfsLine), true},
    {kAutocheckField, ControlKind::Text, Statement(IfsLine), true},
    {kCacheProgramField, ControlKind::Text, Statement(CacheRunLine), true},
    {kMaxAgeField, ControlKind::Text, Statement(CacheRunLine), true},
    {kDiskIdleField, ControlKind::Text, Statement(CacheRunLine), true},
    {kBufferIdleField, ControlKind::Text, Statement(CacheRunLine), true},
    {kLazyWriteBox, ControlKind::Check, Statement(CacheRunLine), true},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::IfsHpfs, "IFS=", ProposeIfs},
    {&ConfigFile, "CONFIG.SYS", StatementForm::CacheRun, "RUN=", ProposeCacheRun},
};

const PageControls Controls = {kControls, kStatements};

// The controls as they stood before the last Optimize, for Undo, texts whole.
ControlMemo HpfsUndoState;

void EnableIfsControls(HWND page, bool enabled) {
    for (ULONG id : kIfsControls) {
        EnableControl(page, id, enabled);
    }
}

void EnableCacheRunControls(HWND page, bool enabled) {
    for (ULONG id : kCacheRunControls) {
        EnableControl(page, id, enabled);
    }
}

void ShowCacheRun(HWND page) {
    const std::string value = CacheRunValue();
    if (value.empty()) {
        // No cache line yet: what the cache program does by itself, with lazy writing.
        SetFieldText(page, kCacheProgramField, kDefaultCacheProgram);
        SetFieldText(page, kMaxAgeField, "5000");
        SetFieldText(page, kDiskIdleField, "1000");
        SetFieldText(page, kBufferIdleField, "1000");
        SetCheck(page, kLazyWriteBox, true);
        return;
    }
    const CacheRunParameters run = ReadCacheRunValue(value);
    SetFieldText(page, kCacheProgramField, run.program);
    SetCheck(page, kLazyWriteBox, run.lazyWrite);
    SetFieldText(page, kMaxAgeField, run.maxAge);
    SetFieldText(page, kDiskIdleField, run.diskIdle);
    SetFieldText(page, kBufferIdleField, run.bufferIdle);
}

// Without the HPFS line the page shows Enabled off and the IFS controls unavailable, keeping
// every text, and does not read the cache line. With it, every field shows what the two lines
// say; only the Enabled box makes the controls available again.
MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    SetTextLimit(page, kIfsProgramField, kProgramLimit);
    SetTextLimit(page, kCacheProgramField, kProgramLimit);
    const std::string value = HpfsLineValue();
    if (value.empty()) {
        SetCheck(page, kEnabledBox, false);
        EnableIfsControls(page, false);
        return 0;
    }
    const IfsParameters ifs = ReadIfsValue(value);
    SetFieldText(page, kIfsProgramField, ifs.program);
    SetFieldText(page, kCacheSizeField, ifs.cacheSize);
    SetFieldText(page, kRecordSizeField, ifs.recordSize);
    SetFieldText(page, kAutocheckField, ifs.driveLetters);
    ShowCacheRun(page);
    SetCheck(page, kEnabledBox, true);
    return 0;
}

// Clicking Enabled makes the controls of both lines available or takes them away.
MRESULT Control(HWND page, ULONG, MPARAM mp1, MPARAM) {
    if (SHORT1FROMMP(mp1) == kEnabledBox && SHORT2FROMMP(mp1) == BN_CLICKED) {
        const bool enabled = IsChecked(page, kEnabledBox);
        EnableIfsControls(page, enabled);
        EnableCacheRunControls(page, enabled);
    }
    return 0;
}

// The HPFS line is replaced where it stands; a file without one gets it as its first line,
// since the file system must be loaded before anything uses it. Switched off, it goes.
ResultText ChangeIfsLine(HWND page) {
    const Proposal proposal = ProposeIfs(page);
    if (proposal.kind == Proposal::Remove) {
        return DeleteIfsHpfs(ConfigFile, ConfigTemp);
    }
    return HpfsLineValue().empty() ? PrependIfsHpfs(ConfigFile, ConfigTemp, proposal.value)
                                   : WriteIfsHpfs(ConfigFile, ConfigTemp, proposal.value);
}

ResultText ChangeCacheRunLine(HWND page) {
    const Proposal proposal = ProposeCacheRun(page);
    if (proposal.kind == Proposal::Remove) {
        return DeleteCacheRun(ConfigFile, ConfigTemp);
    }
    return WriteCacheRun(ConfigFile, ConfigTemp, proposal.value);
}

// HPFS switched off: the HPFS line goes, and with it the cache line. A file that has no HPFS
// line is left as it is, so that a cache line standing on its own is not removed.
void RemoveLines(HWND page, StatementSet changed) {
    if (QueryIfsHpfs(ConfigFile).empty()) {
        return;
    }
    ResultText result;
    if ((changed & Statement(IfsLine)) != 0 &&
        WriteStatement(
            page, IfsLine, [&] { return ChangeIfsLine(page); }, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, kIfsDeleteFailed);
        return;
    }
    if ((changed & Statement(CacheRunLine)) != 0 &&
        WriteStatement(
            page, CacheRunLine, [&] { return ChangeCacheRunLine(page); }, result) ==
            WriteOutcome::Failed) {
        ShowErrorBox(page, kRunDeleteFailed);
    }
}

// The fields of the lines that the Save writes are checked first; a line the user did not
// change is neither checked nor written.
MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    const StatementSet changed = ChangedStatements(page);
    if (changed == 0) {
        return 0;
    }
    if (!IsChecked(page, kEnabledBox)) {
        RemoveLines(page, changed);
        return 0;
    }
    const bool ifsChanged = (changed & Statement(IfsLine)) != 0;
    const bool runChanged = (changed & Statement(CacheRunLine)) != 0;
    if (ifsChanged && FieldText(page, kIfsProgramField).empty()) {
        ShowErrorBox(page, kIfsBlank);
        return 0;
    }
    if (runChanged && FieldText(page, kCacheProgramField).empty()) {
        ShowErrorBox(page, kCacheBlank);
        return 0;
    }
    const std::string recordSize = FieldText(page, kRecordSizeField);
    if (ifsChanged && !recordSize.empty()) {
        const long long record = ReadNumber(recordSize);
        if (record < kSmallestRecord || record > kLargestRecord) {
            ShowErrorBox(page, kRecordOutOfRange);
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(page, kRecordSizeField));
            return 0;
        }
    }
    ResultText result;
    if (ifsChanged &&
        WriteStatement(
            page, IfsLine, [&] { return ChangeIfsLine(page); }, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, kIfsWriteFailed);
        return 0;
    }
    if (runChanged && WriteStatement(
                          page, CacheRunLine, [&] { return ChangeCacheRunLine(page); }, result) ==
                          WriteOutcome::Failed) {
        ShowErrorBox(page, kRunWriteFailed);
    }
    return 0;
}

// Proposes a cache of one twentieth of the memory, the largest record size, autocheck of every
// drive present from C on, and lazy writing with long times that gather changes into fewer
// writes. The two programs stay as they are. Nothing is written before the next Save.
MRESULT Optimize(HWND page, ULONG, MPARAM, MPARAM) {
    if (!IsChecked(page, kEnabledBox)) {
        return 0;
    }
    HpfsUndoState = KeepUndoControls(page, Controls);

    ULONG memory = 0;
    const APIRET rc = DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_TOTPHYSMEM, &memory, sizeof memory);
    if (rc != NO_ERROR) {
        ShowErrorBox(page, "DosQuerySysInfo failure, rc == " + std::to_string(rc));
        return 0;
    }
    SetFieldText(page, kCacheSizeField, ProposedCacheSize(memory));
    SetFieldText(page, kRecordSizeField, "64");
    SetFieldText(page, kMaxAgeField, "30000");
    SetFieldText(page, kDiskIdleField, "15000");
    SetFieldText(page, kBufferIdleField, "10000");
    SetCheck(page, kLazyWriteBox, true);
    std::string letters;
    if (PresentDriveLetters(letters)) {
        SetFieldText(page, kAutocheckField, letters);
    }
    EnableControl(page, kUndoButton, true);
    return 0;
}

MRESULT Undo(HWND page, ULONG, MPARAM, MPARAM) {
    PutUndoControlsBack(page, Controls, HpfsUndoState);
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

MRESULT wpHPFSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
