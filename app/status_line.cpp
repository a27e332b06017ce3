#include "app/status_line.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "check/alike_lines.h"
#include "engine/file_cache.h"
#include "engine/line_file.h"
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

// Reads a file as the engine reads it; nullopt when it cannot be read whole.
std::optional<FileLines> ReadFileLines(const std::string& path) {
    if (std::shared_ptr<const tollvane::engine::FileText> text =
            tollvane::engine::WholeTextAt(path)) {
        return FileLines(std::move(text));
    }
    // A text whose read failed only after its end (its Ctrl-Z) is read whole as a lookup
    // reads it.
    tollvane::engine::TextLines text;
    if (tollvane::engine::ReadTextFile(path, text) != tollvane::engine::ReadOutcome::Read) {
        return std::nullopt;
    }
    return FileLines(std::move(text.lines));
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
    std::size_t head = 0;
    std::size_t tail = 0;
    // (The boot check that follows a Save compares the same two texts: they are compared once.)
    if (before.text() != nullptr && after.text() != nullptr) {
        const tollvane::check::AlikeLines alike =
            tollvane::check::AlikeLinesOf(before.shared(), after.shared());
        head = alike.head;
        tail = alike.tail;
    }
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    // The lines found alike at the end never reach into those alike at the beginning.
    tail = std::min({tail, before.size() - head, after.size() - head});
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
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
        const bool differs =
            now && (file.readable ? ChangedLineCount(file.lines, *now) != 0 : now->size() != 0);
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
