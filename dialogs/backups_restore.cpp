/*
 * Puts an earlier text back into a file and then brings the windows into line with it. PutTextBack
 * does the writing: it reads under a lock, keeps the present text as a version, then replaces it.
 * ShowFilesPutBack is the step after a success, and reloads the pages before it makes the status
 * line and buttons anew. KeepOldBackupCopies stands apart and files the backup copies' texts as
 * versions.
 */
#include "dialogs/backups_restore.h"

#include <optional>
#include <string>

#include "dialogs/boot_check_dialog.h"
#include "history/file_as_read.h"
#include "history/run_steps.h"
#include "history/version_store.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"

namespace history = tollvane::history;

namespace {

// The pages that read their statements from the files, in the order of Save.
constexpr PageIndex kSettingsPages[] = {
    PageShell,    PageStartup,  PagePaths,     PageSystem,      PageTasking,
    PageSwapFile, PageFatCache, PageHpfsCache, PageDosSettings,
};

void ShowCannotPutBack(HWND owner, const std::string& name, const std::string& hostFile,
                       const std::string& reason) {
    ShowErrorBox(owner, "Unable to put " + name + " back (" + reason + ").", hostFile);
}

}  // namespace

ULONG AskWithoutCopy(HWND owner, const std::string& text) {
    return TvMessageBoxDetail(HWND_DESKTOP, owner, text, "Warning",
                              "Versions are kept in " + history::HistoryDirectory(), 0,
                              MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
}

bool PutTextBack(HWND owner, const std::string& name, const std::string& hostFile,
                 std::string_view text, history::VersionKind kind) {
    // The file's lock is held from its read to its rename, as a change holds it; it is let go
    // while the user is asked, and the file is then read again.
    std::optional<std::string> askedAbout;  // the text the user agreed to lose without a copy
    // At most two passes: the second comes only after the user agreed to go on without a copy.
    // Each pass has its own lock and its own read, so nothing read before the question is written
    // over unchecked.
    for (;;) {
        std::string why;
        tollvane::FileLock lock;
        const std::optional<history::FileAsRead> now = history::ReadFileText(hostFile, &why, &lock);
        if (!now) {
            ShowCannotPutBack(owner, name, hostFile, why);
            return false;
        }
        // Nothing to do, so neither a version nor a write is made for a text the file already
        // holds.
        if (now->exists && now->bytes() == text) {
            return true;
        }
        // The user's yes covers only the text they were asked about; a file that differs now, or
        // is gone, is left alone.
        if (askedAbout && (!now->exists || now->bytes() != *askedAbout)) {
            ShowCannotPutBack(owner, name, hostFile,
                              "the file was changed by another program meanwhile");
            return false;
        }
        if (now->exists && !askedAbout) {
            const history::KeepOutcome kept = history::KeepVersion(hostFile, now->bytes(), kind);
            if (!kept.kept) {
                lock.Release();
                if (AskWithoutCopy(owner, "Unable to keep a copy of " + name +
                                              " before putting it back (" + kept.reason +
                                              "). Put it back anyway?") != MBID_YES) {
                    return false;
                }
                // An owned copy, since `now` ends with this pass and the next one compares against
                // it.
                askedAbout = std::string(now->bytes());
                continue;
            }
        }
        const std::string failure = history::ReplaceFileText(hostFile, *now, text);
        if (!failure.empty()) {
            ShowCannotPutBack(owner, name, hostFile, failure);
            return false;
        }
        return true;
    }
}

void KeepOldBackupCopies() {
    for (const auto& [file, backup] :
         {std::pair<std::string, std::string>{ConfigFile, ConfigBackup},
          {AutoexecFile, AutoexecBackup}}) {
        const std::optional<std::string> host = history::HostFileOf(file);
        const std::optional<std::string> backupHost = tollvane::ResolveHostPath(backup);
        if (!host || !backupHost) {
            continue;
        }
        // The text is read from the backup copy but kept under the edited file's name, so it joins
        // that file's own versions.
        const std::optional<history::FileAsRead> copy = history::ReadFileText(*backupHost);
        if (copy && copy->exists) {
            history::KeepVersion(*host, copy->bytes(), history::VersionKind::SetAsBackups);
        }
    }
}

void ReloadSettingsPages() {
    for (const PageIndex page : kSettingsPages) {
        // Sent, not posted: each page has handled the message before the next one gets it, and all
        // are done when the loop ends.
        WinSendMsg(PageWindows[page], WM_INITDLG, MPVOID, MPVOID);
    }
}

void ShowUndoButtons(HWND frame) {
    const bool any = !history::RunSteps.empty();
    EnableControl(frame, CMD_UNDO_LAST, any);
    EnableControl(frame, CMD_UNDO_ALL, any);
}

// A step to be taken back must be added to or removed from RunSteps before this call, because the
// buttons are set from it here.
void ShowFilesPutBack(HWND frame, const std::string& text) {
    ReloadSettingsPages();
    TvSetStatusText(frame, TVSL_SAVED, text);
    ShowBootCheckVerdict(frame, tollvane::check::FindingDetail::ForVerdict);
    ShowUndoButtons(frame);
}
