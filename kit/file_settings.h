#pragma once
// The file settings: where the two edited files, their temporary and backup copies and the
// program's profile lie, and the user's saved choices. Process-wide, written at start-up by
// LoadFileSettings and later only by the User settings page.

#include <string>
#include <vector>

#include "platform/os2_types.h"

extern std::string ConfigFile;      // "C:\CONFIG.SYS", first letter the boot drive
extern std::string AutoexecFile;    // "C:\AUTOEXEC.BAT", first letter the boot drive
extern std::string ConfigTemp;      // "C:\~CONFIG.TMP"
extern std::string AutoexecTemp;    // "C:\~AUTOEXE.TMP"
extern std::string ConfigBackup;    // ".\CONFIG.SAV"
extern std::string AutoexecBackup;  // ".\AUTOEXEC.SAV"
extern std::string IniFile;         // the program's drive and directory, then "TOLV.INI"
extern int CommentsEnabled;         // non-zero: Save is followed by the Insert comments dialog
extern HAB AnchorBlock;
extern HWND HelpInstance;

// Fills the settings from the boot drive, the arguments (argument 0 is the program file's
// fully qualified path) and the profile.
void LoadFileSettings(const std::vector<std::string>& arguments);

// Puts every setting back to its initial text, as at the start of a run.
void ResetFileSettings();
