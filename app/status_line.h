#pragma once
// The main window's status line: which CONFIG.SYS and AUTOEXEC.BAT the program edits (their
// OS/2 paths and the host files they stand for), and what the last Save changed in them.

#include <string>
#include <vector>

#include "platform/pm.h"

// The files part: each file's OS/2 path and the host file it resolves to, a line each.
std::string FilesStatusText();
void ShowFilesStatus(HWND frame);

// The lines of both files, taken before a Save so that its changes can be told afterwards.
struct FilesBeforeSave {
    struct File {
        std::string name;  // "CONFIG.SYS" or "AUTOEXEC.BAT"
        std::string path;  // the OS/2 path as the program held it when the Save began
        bool readable = false;
        std::vector<std::string> lines;
    };
    std::vector<File> files;
};
FilesBeforeSave TakeFilesBeforeSave();

// The number of lines that differ between two texts: along their longest common subsequence,
// each run of differing lines counts the larger of its removed and added lines (a replaced line
// counts once, a line removed in one place and one added in another twice).
std::size_t ChangedLineCount(const std::vector<std::string>& before,
                             const std::vector<std::string>& after);

// The saved part's text for what a Save changed ("Saved: CONFIG.SYS 2 lines changed,
// AUTOEXEC.BAT unchanged").
std::string SaveResultText(const FilesBeforeSave& before);

// After a Save: the saved part tells what changed, the files part the files now edited.
void ShowSaveResult(HWND frame, const FilesBeforeSave& before);
