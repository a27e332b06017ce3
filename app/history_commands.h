#pragma once
// The main window's way back: every Save keeps the files' texts as versions before it changes
// them, Undo last takes back one step of this run after another (a Save, or a Restore from the
// Backups dialog), Undo all every step at once, and Restart reads both files again, discarding
// what was typed on the pages.

#include "platform/pm.h"

// At the end of the main window's initialisation: each file as it stands now is the first
// version of this run, and both Undo buttons are disabled.
void KeepStartOfRun(HWND frame);

// At the beginning of Save: keeps the text of each file that the Save will change (a page has a
// changed statement of it) as a version. When one cannot be kept the user is asked whether to
// save anyway; false when the answer is No, and then nothing may be saved.
bool KeepVersionsBeforeSave(HWND frame);

// Right after each of a Save's writes has ended (the pages', then the comments'): the text each
// file holds then is what the Save left, so that a change that another program makes later (while
// the comments dialog is open, say) is seen by Undo last as not the Save's.
void NoteSaveWritesEnded();

// At the end of Save (after the comments): what the Save changed becomes a step of this run;
// a version kept for a file that the Save left as it was is dropped.
void RecordSaveInHistory(HWND frame);

// CMD_UNDO_LAST, CMD_UNDO_ALL and CMD_RESTART; result 0.
MRESULT UndoLast(HWND frame, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT UndoAll(HWND frame, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT Restart(HWND frame, ULONG message, MPARAM mp1, MPARAM mp2);
