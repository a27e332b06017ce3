#pragma once
// The main window's status line: which CONFIG.SYS and AUTOEXEC.BAT the program edits (their
// OS/2 paths and the host files they stand for), and what the last Save changed in them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_file.h"
#include "kit/statement_writes.h"

#include "platform/pm.h"

// The files part: each file's OS/2 path and the host file it resolves to, a line each.
std::string FilesStatusText();
void ShowFilesStatus(HWND frame);

// The lines of a file as the engine reads them: its text, mostly the one the engine caches (no
// copy of the lines), or lines given as they are.
class FileLines {
  public:
    FileLines() = default;
    explicit FileLines(std::shared_ptr<const tollvane::engine::FileText> text)
        : text_(std::move(text)) {}
    explicit FileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::size_t size() const { return text_ ? text_->LineCount() : lines_.size(); }
    std::string_view operator[](std::size_t index) const {
        return text_ ? text_->Line(index) : std::string_view(lines_[index]);
    }

  private:
    std::shared_ptr<const tollvane::engine::FileText> text_;
    std::vector<std::string> lines_;
};

// The lines of both files, taken before a Save so that its changes can be told afterwards.
struct FilesBeforeSave {
    struct File {
        std::string name;  // "CONFIG.SYS" or "AUTOEXEC.BAT"
        std::string path;  // the OS/2 path as the program held it when the Save began
        bool readable = false;
        FileLines lines;
    };
    std::vector<File> files;
};
FilesBeforeSave TakeFilesBeforeSave();

// The number of lines that differ between two texts: along their longest common subsequence,
// each run of differing lines counts the larger of its removed and added lines (a replaced line
// counts once, a line removed in one place and one added in another twice).
std::size_t ChangedLineCount(const std::vector<std::string>& before,
                             const std::vector<std::string>& after);
std::size_t ChangedLineCount(const FileLines& before, const FileLines& after);

// Which of the two files a Save changed: those the files now edited that differ from their text
// before it.
struct FilesChangedBySave {
    bool config = false;
    bool autoexec = false;
};
FilesChangedBySave FilesChanged(const FilesBeforeSave& before);

// The saved part's text for what a Save changed ("Saved: CONFIG.SYS 2 lines changed,
// AUTOEXEC.BAT unchanged"); when a write failed, "Save failed: CONFIG.SYS: FAILED FILE (HOST):
// REASON; " comes first for each failure (the failed file may be its temporary file), and "now:"
// stands for "Saved:".
std::string SaveResultText(const FilesBeforeSave& before,
                           const std::vector<SaveFailure>& failures = {});

// After a Save: the saved part tells what changed, the files part the files now edited.
void ShowSaveResult(HWND frame, const FilesBeforeSave& before,
                    const std::vector<SaveFailure>& failures = {});

// After a Save in which no control was changed.
inline constexpr const char* kNothingToSave = "Nothing to save: no setting was changed";
void ShowNothingToSave(HWND frame);
