#pragma once
// The program's message boxes: parented to the desktop, owned by the reporting window, movable.
// A box's text is the program's message as it stands; a detail, where one is known (the file
// and the system's reason behind a failure), shows below it as the box's secondary text.

#include <string>

#include "platform/pm.h"

// OK button, error icon, titled "Error". Without a detail of its own, the box shows the detail
// of the engine's last failure, if no box since the last Save began has shown it: the page that
// reports a failure shows its box right after the operation that failed.
void ShowErrorBox(HWND owner, const std::string& text);
void ShowErrorBox(HWND owner, const std::string& text, const std::string& detail);
// OK button, warning icon, titled "Warning".
void ShowWarningBox(HWND owner, const std::string& text);
void ShowWarningBox(HWND owner, const std::string& text, const std::string& detail);
// Yes and No buttons, query icon, under `title`; MBID_YES or MBID_NO.
ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title);
// The same with a detail below the question (none when empty) and the button that Enter
// presses: MB_DEFBUTTON1 for Yes, MB_DEFBUTTON2 for No where No is the safe answer.
ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title,
                  const std::string& detail, ULONG defaultButton);
// Save, Discard and Cancel buttons, warning icon, under `title`; MBID_SAVE, MBID_DISCARD or
// MBID_CANCEL (also for Escape).
ULONG AskSaveDiscardCancel(HWND owner, const std::string& text, const std::string& title);

// How many error and warning boxes have been shown since the program started: a caller tells by
// it whether something it ran reported a failure or a refusal.
unsigned long ReportBoxesShown();

// "C:\CONFIG.SYS (/mnt/os2/CONFIG.SYS)": a file as a detail names it, its OS/2 path and the
// host file it stands for (one of them alone where the other is empty or the same).
std::string DescribeFile(const std::string& file, const std::string& hostPath);
// "C:\CONFIG.SYS (/mnt/os2/CONFIG.SYS): Read-only file system".
std::string DescribeFailure(const std::string& file, const std::string& hostPath,
                            const std::string& reason);

// A Save starts afresh: a failure that recurs shows its detail again.
void ForgetShownFailureDetail();
