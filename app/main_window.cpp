#include "app/main_window.h"

#include <optional>
#include <vector>

#include "app/boot_check_status.h"
#include "app/history_commands.h"
#include "app/page_table.h"
#include "app/status_line.h"
#include "dialogs/changes_dialog.h"
#include "dialogs/comments_dialog.h"
#include "kit/command_ids.h"
#include "kit/desktop_helpers.h"
#include "kit/dispatch.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_windows.h"
#include "kit/statement_writes.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file_seam.h"
#include "platform/base/host_drives.h"

namespace {

constexpr ULONG PROGRAM_ICON = 1;  // pointer resource of the program file
constexpr USHORT TAB_WIDTH = 90;
constexpr USHORT TAB_HEIGHT = 25;

void AddToWindowList(HWND window) {
    SWCNTRL entry;
    entry.hwnd = window;
    entry.hwndIcon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, PROGRAM_ICON);
    entry.hprog = NULLHANDLE;
    TID thread = 0;
    WinQueryWindowProcess(window, &entry.idProcess, &thread);
    entry.idSession = 0;
    entry.uchVisibility = SWL_VISIBLE;
    entry.fbJump = SWL_JUMPABLE;
    entry.szSwtitle = WinQueryWindowText(window, 64);
    WinAddSwitchEntry(&entry);
}

// Whether a Save runs: its Refresh's notice that the files were read anew leaves the boot check
// to the Save's end.
bool Saving = false;
struct SavingScope {
    SavingScope() { Saving = true; }
    ~SavingScope() { Saving = false; }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;
};

// The title names the CONFIG.SYS being edited ("Tollvane - C:\CONFIG.SYS"), which the User
// settings page can change at a Save.
void ShowTitle(HWND window) {
    WinSetWindowText(window, "Tollvane - " + ConfigFile);
}

// The temporary files of a Save's changes are removed when the Save ends, when they are left-overs
// of ours: what else stands at their names (a link, a directory) stays.
void RemoveTemporaryFiles() {
    for (const std::string* temp : {&ConfigTemp, &AutoexecTemp}) {
        if (const std::optional<std::string> host = tollvane::ResolveHostPath(*temp)) {
            tollvane::RemoveLeftover(*host, tollvane::LockWait());
        }
    }
}

void SetNotebookAppearance(HWND notebook) {
    for (const ULONG region : {BKA_BACKGROUNDPAGECOLORINDEX, BKA_BACKGROUNDMAJORCOLORINDEX,
                               BKA_BACKGROUNDMINORCOLORINDEX}) {
        WinSendMsg(notebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(CLR_PALEGRAY)),
                   MPFROMLONG(region));
    }
    for (const USHORT tab : {BKA_MAJORTAB, BKA_MINORTAB}) {
        WinSendMsg(notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(TAB_WIDTH, TAB_HEIGHT),
                   MPFROMSHORT(tab));
    }
}

// Inserts the pages in creation order, each after the one inserted before it, whether or not
// that one's window could be created.
void CreatePages(HWND notebook) {
    ULONG previousPage = 0;
    for (std::size_t index = 0; index < PageCount; ++index) {
        const USHORT order = index == 0 ? BKA_FIRST : BKA_NEXT;
        const ULONG pageId = LONGFROMMR(
            WinSendMsg(notebook, BKM_INSERTPAGE, MPFROMLONG(previousPage),
                       MPFROM2SHORT(static_cast<USHORT>(BKA_MAJOR | BKA_AUTOPAGESIZE), order)));
        const PageTableRow& page = PageTable[index];
        PageWindows[index] = CreatePage(notebook, page.tabText, pageId, page);
        previousPage = pageId;
    }
}

// The window list names the program ("Tollvane"), once; the title then names the file edited.
MRESULT Initialise(HWND window, ULONG, MPARAM, MPARAM) {
    WinSetWindowText(window, "Tollvane");
    AddToWindowList(window);
    ShowTitle(window);
    CentreWindow(window);
    const HWND notebook = WinWindowFromID(window, ID_NOTEBOOK);
    SetNotebookAppearance(notebook);
    CreatePages(notebook);
    ShowFilesStatus(window);
    // The focus starts, visibly, on the first control of the page on top.
    const HWND first = WinEnumDlgItem(PageWindows[0], NULLHANDLE, EDI_FIRSTTABITEM);
    WinSetFocus(HWND_DESKTOP, first != NULLHANDLE ? first : notebook);
    ShowBootCheckStatus(window);
    KeepStartOfRun(window);
    return 0;
}

// The page on top of the notebook, or NULLHANDLE.
HWND TopPageWindow(HWND window) {
    const HWND notebook = WinWindowFromID(window, ID_NOTEBOOK);
    const ULONG topPage = LONGFROMMR(
        WinSendMsg(notebook, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
    return static_cast<HWND>(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(topPage), 0));
}

// The Help button: the page on top shows its own panel.
MRESULT Help(HWND window, ULONG, MPARAM, MPARAM) {
    WinSendMsg(TopPageWindow(window), WM_HELP, 0, 0);
    return 0;
}

void SendCommand(HWND page, USHORT command) {
    WinSendMsg(page, WM_COMMAND, MPFROMSHORT(command), 0);
}

// Each page saves in turn the statements the user changed and reports its own failures; a
// failing page does not stop the others. Then the User settings page takes its file names and
// reloads the settings pages from the files (a page whose write failed keeps what the user
// typed), and when a file was changed the user may put a dated comment at its top.
MRESULT Save(HWND window, ULONG, MPARAM, MPARAM) {
    const bool anyChange = AnyStatementChanged();
    const SavingScope saving;
    std::optional<FilesBeforeSave> before;
    {
        // The pages' statements and the Refresh resolve the files through the drive table as
        // it stood when the Save began.
        const tollvane::DriveTableScope drives;
        if (!KeepVersionsBeforeSave(window)) {
            return 0;
        }
        before = TakeFilesBeforeSave();
        ForgetShownFailureDetail();
        BeginSaveReport();
        for (const PageIndex page : SaveOrder) {
            SendCommand(PageWindows[page], CMD_SAVE);
        }
        SendCommand(PageWindows[PageUserSettings], CMD_REFRESH);
        EndSaveRefresh();
        NoteSaveWritesEnded();
    }
    const FilesChangedBySave changed = FilesChanged(*before);
    if (CommentsEnabled != 0 && (changed.config || changed.autoexec) &&
        RunCommentsDialog(window, {changed.config, changed.autoexec}) == 1) {
        const tollvane::DriveTableScope drives;
        NoteSaveWritesEnded();
    }
    const tollvane::DriveTableScope drives;
    RecordSaveInHistory(window);
    if (anyChange) {
        ShowSaveResult(window, *before, SaveFailures());
    } else {
        ShowNothingToSave(window);
    }
    ShowBootCheckStatus(window);
    ShowTitle(window);
    RemoveTemporaryFiles();
    return 0;
}

// The User settings page's Refresh took the file names typed there: the title and the files part
// of the status line name the files now edited, and, outside a Save (whose end checks them
// anyway), the boot check looks at them.
MRESULT ShowEditedFiles(HWND window, ULONG, MPARAM, MPARAM) {
    ShowTitle(window);
    ShowFilesStatus(window);
    if (!Saving) {
        ShowBootCheckStatus(window);
    }
    return 0;
}

// The Changes... button: what a Save would write, before anything is; its Save button saves.
MRESULT ReviewChanges(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    std::vector<HWND> pages;
    for (const PageIndex page : SaveOrder) {
        pages.push_back(PageWindows[page]);
    }
    if (RunChangesDialog(window, PendingChanges(pages)) == DID_OK) {
        Save(window, message, mp1, mp2);
    }
    return 0;
}

// Ends the main dialog through the default dialog handling, as closing the window does.
MRESULT Exit(HWND window, ULONG, MPARAM, MPARAM) {
    WinSendMsg(window, WM_CLOSE, 0, 0);
    return 0;
}

// Exit and closing the window: with changes that no Save has written the user chooses to save
// them, to leave them, or to stay. A Save that reported a failure or refused a value keeps the
// program open, with its message shown. A program ended from outside (a signal) asks nothing.
MRESULT Close(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (TvProgramEnding() == FALSE && AnyStatementChanged()) {
        const ULONG answer = AskSaveDiscardCancel(
            window, "Save the changes to CONFIG.SYS and AUTOEXEC.BAT before leaving?", "Exit");
        if (answer == MBID_SAVE) {
            const unsigned long reportsBefore = ReportBoxesShown();
            Save(window, message, mp1, mp2);
            if (ReportBoxesShown() != reportsBefore || !SaveFailures().empty() ||
                AnyStatementChanged()) {
                return 0;
            }
        } else if (answer != MBID_DISCARD) {
            return 0;
        }
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

// The Page button: the page on top proposes its values.
MRESULT OptimizePage(HWND window, ULONG, MPARAM, MPARAM) {
    SendCommand(TopPageWindow(window), CMD_OPTIMIZE_PAGE);
    return 0;
}

// The Global button: every settings page proposes its values, in the order of Save.
MRESULT OptimizeGlobal(HWND, ULONG, MPARAM, MPARAM) {
    for (const PageIndex page : SaveOrder) {
        SendCommand(PageWindows[page], CMD_OPTIMIZE_PAGE);
    }
    return 0;
}

const CommandRow CommandTable[] = {
    {CMD_SAVE, Save},
    {CMD_CHANGES, ReviewChanges},
    {CMD_EXIT, Exit},
    {CMD_UNDO_LAST, UndoLast},
    {CMD_UNDO_ALL, UndoAll},
    {CMD_RESTART, Restart},
    {CMD_OPTIMIZE_PAGE, OptimizePage},
    {CMD_OPTIMIZE_GLOBAL, OptimizeGlobal},
    {CMD_BOOT_CHECK, OpenBootCheck},
    {CMD_FILES_READ, ShowEditedFiles},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Initialise},
    {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_HELP, Help},
    {WM_CLOSE, Close},
    {0, nullptr},
};

}  // namespace

MRESULT MainDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
