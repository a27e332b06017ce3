#include "app/status_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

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

namespace {

// How many bytes begin (or, `fromEnd`, end) both texts alike, compared a block at a time.
std::size_t CommonBytes(std::string_view a, std::string_view b, bool fromEnd) {
    constexpr std::size_t kBlock = 4096;
    const std::size_t most = std::min(a.size(), b.size());
    auto at = [&](std::string_view text, std::size_t from, std::size_t count) {
        return fromEnd ? text.data() + text.size() - from - count : text.data() + from;
    };
    std::size_t same = 0;
    while (same + kBlock <= most &&
           std::memcmp(at(a, same, kBlock), at(b, same, kBlock), kBlock) == 0) {
        same += kBlock;
    }
    while (same < most && *at(a, same, 1) == *at(b, same, 1)) {
        ++same;
    }
    return same;
}

// The lines that begin and end both engine texts alike, told from their bytes: a line lies in
// the common beginning when the next line starts within it, and in the common end when the
// line end before it lies within it. Lines that these leave out are then compared one by one.
void CommonLines(const tollvane::engine::FileText& a, const tollvane::engine::FileText& b,
                 std::size_t& head, std::size_t& tail) {
    const std::size_t front = CommonBytes(a.All(), b.All(), false);
    const std::size_t firstPartly = std::min(a.FirstLineFrom(front), b.FirstLineFrom(front));
    head = firstPartly > 0 ? firstPartly - 1 : 0;
    const std::size_t back = CommonBytes(a.All(), b.All(), true);
    if (back == 0) {
        tail = 0;
        return;
    }
    // The lines that start after the first byte of the common end (their line feed is in it).
    const std::size_t inA = a.LineCount() - a.FirstLineFrom(a.Size() - back + 1);
    const std::size_t inB = b.LineCount() - b.FirstLineFrom(b.Size() - back + 1);
    tail = std::min({inA, inB, a.LineCount() - head, b.LineCount() - head});
}

}  // namespace

std::size_t ChangedLineCount(const FileLines& before, const FileLines& after) {
    // The lines that begin and end both texts alike are no change, and the alignment leaves
    // them aside in the same way: only the lines between them are copied and aligned.
    std::size_t head = 0;
    std::size_t tail = 0;
    // (A text with a Ctrl-Z has bytes after its lines: its lines are compared one by one.)
    if (before.text() != nullptr && after.text() != nullptr && before.text()->Tail().empty() &&
        after.text()->Tail().empty()) {
        CommonLines(*before.text(), *after.text(), head, tail);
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

std::string SaveResultText(const FilesBeforeSave& before) {
    std::string text = "Saved:";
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

void ShowSaveResult(HWND frame, const FilesBeforeSave& before) {
    TvSetStatusText(frame, TVSL_SAVED, SaveResultText(before));
    ShowFilesStatus(frame);
}
