#pragma once
// Putting an earlier text of CONFIG.SYS or AUTOEXEC.BAT back, for Undo last, Undo all and the
// Backups dialog's Restore, and making the pages show what the files hold then.

#include <string>
#include <string_view>

#include "history/version_store.h"
#include "platform/pm.h"

// Puts `text` in place of `hostFile` (named `name` in the messages) in one step, keeping the
// file's owner and mode. The text the file holds now is kept as a version first, made by `kind`
// (what puts it back), so that this too can be taken back; when it cannot be kept, the user is
// asked whether to go on. Failures are shown in a message box owned by `owner`. True when the
// file holds `text` afterwards.
bool PutTextBack(HWND owner, const std::string& name, const std::string& hostFile,
                 std::string_view text, tollvane::history::VersionKind kind);

// The question asked when a copy cannot be kept: `text` with the history folder as its detail,
// Yes and No, titled "Warning". MBID_YES or MBID_NO.
ULONG AskWithoutCopy(HWND owner, const std::string& text);

// Set as backups is about to replace the backup copies: each copy's text is kept as a version
// of its file first (made by Set as backups), so that no earlier backup is lost. A copy that
// cannot be kept does not stop Set as backups.
void KeepOldBackupCopies();

// The nine settings pages read their statements again from the files, as Refresh makes them,
// without taking new file names from the User settings page.
void ReloadSettingsPages();

// Enables the main window's Undo buttons when this run has a step to take back, else disables
// them.
void ShowUndoButtons(HWND frame);

// After Undo last, Undo all or a Restore put files back: the settings pages read them again, the
// saved part of the frame's status line says `text`, the boot check's verdict is made anew, and
// the Undo buttons offer what this run can take back.
void ShowFilesPutBack(HWND frame, const std::string& text);
