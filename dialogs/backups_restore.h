#pragma once
// Putting an earlier text of CONFIG.SYS or AUTOEXEC.BAT back, for Undo last, Undo all and the
// Backups dialog's Restore, and making the pages show what the files hold then.

#include <string>
#include <string_view>

#include "platform/pm.h"

// Puts `text` in place of `hostFile` (named `name` in the messages) in one step, keeping the
// file's owner and mode. The text the file holds now is kept as a version first, so that this
// too can be taken back; when it cannot be kept, the user is asked whether to go on. Failures
// are shown in a message box owned by `owner`. True when the file holds `text` afterwards.
bool PutTextBack(HWND owner, const std::string& name, const std::string& hostFile,
                 std::string_view text);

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
