#include "app/status_line.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/file_cache.h"
#include "history/line_alignment.h"
#include "kit/file_settings.h"
#include "platform/base/host_drives.h"

namespace {

// A host path as the user knows it: the home directory as "~".
std::string ShownHostPath(const std::string& host) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0' || std::string(home) == "/") {
        return host;
    }
    const std::string prefix = std::string(home) + "/";
    return host.rfind(prefix, 0) == 0 ? "~/" + host.substr(prefix.size()) : host;
}

std::string FileDescription(const std::string& name, const std::string& path) {
    const std::optional<std::string> host = tollvane::ResolveHostPath(path);
    std::string text = name + ": " + path;
    if (!host) {
        return text + " (on no mapped drive)";
    }
    if (*host != path) {
        text += " = " + ShownHostPath(*host);
    }
    return text;
}

// Reads a file as the engine reads it; nullopt when its lines cannot all be read.
std::optional<FileLines> ReadFileLines(const std::string& path) {
    tollvane::engine::TextRead read = tollvane::engine::TextOf(path);
    if (read.outcome != tollvane::engine::ReadOutcome::Read) {
        return std::nullopt;
    }
    return FileLines(std::move(read.text));
}

bool SameLines(const FileLines& before, const FileLines& after) {
    return before.size() == after.size() &&
           tollvane::history::CommonEndsOf(before, after).head == before.size();
}

std::string LinesChanged(std::size_t count) {
    return count == 1 ? "1 line changed" : std::to_string(count) + " lines changed";
}

}  // namespace

std::string FilesStatusText() {
    return FileDescription("CONFIG.SYS", ConfigFile) + "\n" +
           FileDescription("AUTOEXEC.BAT", AutoexecFile);
}

void ShowFilesStatus(HWND frame) {
    TvSetStatusText(frame, TVSL_FILES, FilesStatusText());
}

FilesBeforeSave TakeFilesBeforeSave() {
    FilesBeforeSave before;
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"CONFIG.SYS", ConfigFile},
                                     {"AUTOEXEC.BAT", AutoexecFile}}) {
        FilesBeforeSave::File file{name, path, false, {}};
        if (std::optional<FileLines> lines = ReadFileLines(path)) {
            file.readable = true;
            file.lines = std::move(*lines);
        }
        before.files.push_back(std::move(file));
    }
    return before;
}

std::size_t ChangedLineCount(const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
    using tollvane::history::LineOp;
    // Along the alignment, each run of differing lines counts its larger side: a line
    // replaced by another is one change, a line removed here and one added elsewhere are two.
    std::size_t changed = 0, removed = 0, added = 0;
    for (const tollvane::history::LineStep& step : tollvane::history::AlignLines(before, after)) {
        if (step.op == LineOp::Same) {
            changed += std::max(removed, added);
            removed = added = 0;
        } else {
            ++(step.op == LineOp::Removed ? removed : added);
        }
    }
    return changed + std::max(removed, added);
}

std::size_t ChangedLineCount(const FileLines& before, const FileLines& after) {
    // The lines that begin and end both texts alike are no change, and the alignment leaves
    // them aside in the same way: only the lines between them are copied and aligned.
    const auto [head, tail] = tollvane::history::CommonEndsOf(before, after);
    std::vector<std::string> oldMiddle;
    std::vector<std::string> newMiddle;
    for (std::size_t i = head; i < before.size() - tail; ++i) {
        oldMiddle.emplace_back(before[i]);
    }
    for (std::size_t i = head; i < after.size() - tail; ++i) {
        newMiddle.emplace_back(after[i]);
    }
    return ChangedLineCount(oldMiddle, newMiddle);
}

FilesChangedBySave FilesChanged(const FilesBeforeSave& before) {
    FilesChangedBySave changed;
    for (const FilesBeforeSave::File& file : before.files) {
        const bool config = file.name == "CONFIG.SYS";
        if (file.path != (config ? ConfigFile : AutoexecFile)) {
            continue;  // the Save went on with another file: this one takes no comment
        }
        const std::optional<FileLines> now = ReadFileLines(file.path);
        // Which lines changed is counted once, for the saved part (SaveResultText).
        const bool differs =
            now && (file.readable ? !SameLines(file.lines, *now) : now->size() != 0);
        (config ? changed.config : changed.autoexec) = differs;
    }
    return changed;
}

std::string SaveResultText(const FilesBeforeSave& before,
                           const std::vector<SaveFailure>& failures) {
    std::string text;
    for (const SaveFailure& failure : failures) {
        text += "Save failed: " + failure.fileName +
                (failure.reason.empty() ? "" : ": " + failure.reason) + "; ";
    }
    text += failures.empty() ? "Saved:" : "now:";
    bool first = true;
    for (const FilesBeforeSave::File& file : before.files) {
        text += first ? " " : ", ";
        first = false;
        text += file.name + " ";
        const std::optional<FileLines> now = ReadFileLines(file.path);
        if (!now) {
            text += file.readable ? "cannot be read now" : "cannot be read";
        } else if (!file.readable) {
            text += now->size() == 0 ? "unchanged" : "created, " + LinesChanged(now->size());
        } else {
            const std::size_t changed = ChangedLineCount(file.lines, *now);
            text += changed == 0 ? "unchanged" : LinesChanged(changed);
        }
    }
    return text;
}

void ShowSaveResult(HWND frame, const FilesBeforeSave& before,
                    const std::vector<SaveFailure>& failures) {
    TvSetStatusText(frame, TVSL_SAVED, SaveResultText(before, failures));
    ShowFilesStatus(frame);
}

void ShowNothingToSave(HWND frame) {
    TvSetStatusText(frame, TVSL_SAVED, kNothingToSave);
    ShowFilesStatus(frame);
}
