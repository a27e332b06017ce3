#include "app/status_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/line_file.h"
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
std::optional<std::vector<std::string>> FileLines(const std::string& path) {
    tollvane::engine::TextLines text;
    if (tollvane::engine::ReadTextFile(path, text) != tollvane::engine::ReadOutcome::Read) {
        return std::nullopt;
    }
    return std::move(text.lines);
}

// Past this many pairs of lines the texts are not compared line by line.
constexpr std::size_t kMostComparedPairs = std::size_t{4} << 20;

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
        if (std::optional<std::vector<std::string>> lines = FileLines(path)) {
            file.readable = true;
            file.lines = std::move(*lines);
        }
        before.files.push_back(std::move(file));
    }
    return before;
}

std::size_t ChangedLineCount(const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
    // The common beginning and end are cut off first: a Save changes a few lines of a long file.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t oldCount = before.size() - head - tail;
    const std::size_t newCount = after.size() - head - tail;
    if (oldCount == 0 || newCount == 0) {
        return oldCount + newCount;
    }
    if (oldCount * newCount > kMostComparedPairs) {
        // A file rewritten throughout: every line of the longer text counts.
        return std::max(oldCount, newCount);
    }
    // The longest common subsequence of the middle parts, from their ends: common[i][j] for
    // the old lines from i and the new lines from j.
    const std::size_t width = newCount + 1;
    std::vector<std::uint32_t> common((oldCount + 1) * width, 0);
    for (std::size_t i = oldCount; i-- > 0;) {
        for (std::size_t j = newCount; j-- > 0;) {
            common[i * width + j] =
                before[head + i] == after[head + j]
                    ? common[(i + 1) * width + j + 1] + 1
                    : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
        }
    }
    // Along the alignment, each run of differing lines counts its larger side: a line
    // replaced by another is one change, a line removed here and one added elsewhere are two.
    std::size_t changed = 0, removed = 0, added = 0;
    std::size_t i = 0, j = 0;
    while (i < oldCount || j < newCount) {
        if (i < oldCount && j < newCount && before[head + i] == after[head + j]) {
            changed += std::max(removed, added);
            removed = added = 0;
            ++i;
            ++j;
        } else if (j < newCount &&
                   (i == oldCount || common[i * width + j + 1] >= common[(i + 1) * width + j])) {
            ++added;
            ++j;
        } else {
            ++removed;
            ++i;
        }
    }
    return changed + std::max(removed, added);
}

std::string SaveResultText(const FilesBeforeSave& before) {
    std::string text = "Saved:";
    bool first = true;
    for (const FilesBeforeSave::File& file : before.files) {
        text += first ? " " : ", ";
        first = false;
        text += file.name + " ";
        const std::optional<std::vector<std::string>> now = FileLines(file.path);
        if (!now) {
            text += file.readable ? "cannot be read now" : "cannot be read";
        } else if (!file.readable) {
            text += now->empty() ? "unchanged" : "created, " + LinesChanged(now->size());
        } else {
            const std::size_t changed = ChangedLineCount(file.lines, *now);
            text += changed == 0 ? "unchanged" : LinesChanged(changed);
        }
    }
    return text;
}

void ShowSaveResult(HWND frame, const FilesBeforeSave& before) {
    TvSetStatusText(frame, TVSL_SAVED, SaveResultText(before));
    ShowFilesStatus(frame);
}
