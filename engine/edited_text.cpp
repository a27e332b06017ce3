// The text that a change writes, made from the text it changed: the lines that stay are
// copied with their places and first characters, so that the new text need not be split
// again. The lines come out in the order and with the bytes that the change writes them
// (rewrite_passes.cpp).

#include <algorithm>
#include <cstring>

#include "engine/change_walk.h"
#include "engine/line_file.h"
#include "engine/line_match.h"
#include "platform/base/resident_room.h"

namespace tollvane::engine {

namespace {

FileText::Ending EndingFrom(std::string_view bytes) {
    if (bytes == "\r\n") {
        return FileText::Ending::CrLf;
    }
    if (bytes == "\n") {
        return FileText::Ending::Lf;
    }
    return bytes.empty() ? FileText::Ending::None : FileText::Ending::Cr;
}

}  // namespace

std::shared_ptr<const FileText> FileText::Edited(const FileText& old,
                                                 const std::optional<std::string>& first,
                                                 const std::vector<LineEdit>& edits,
                                                 const std::optional<std::string>& appended) {
    std::size_t size = 0;
    std::size_t lines = 0;
    WalkChange(
        old, first, edits, appended,
        [&](std::string_view text, std::string_view ending, std::size_t, LineRole) {
            size += text.size() + ending.size();
            ++lines;
            return true;
        },
        [&](std::size_t from, std::size_t to) {
            size += old.Bytes(from, to).size();
            lines += to - from;
            return true;
        },
        [&](std::string_view tail) {
            size += tail.size();
            return true;
        });

    std::shared_ptr<FileText> text(new FileText());
    text->bytes_ = std::make_unique_for_overwrite<char[]>(size);
    text->size_ = size;
    MakeResident(text->bytes_.get(), size);
    text->lines_.reserve(lines);
    text->heads_.reserve(lines);
    MakeResident(text->lines_.data(), lines * sizeof(Span));
    MakeResident(text->heads_.data(), lines * sizeof(std::uint64_t));
    char* out = text->bytes_.get();
    std::size_t at = 0;
    auto put = [&](std::string_view bytes) {
        if (!bytes.empty()) {
            std::memcpy(out + at, bytes.data(), bytes.size());
            at += bytes.size();
        }
    };
    WalkChange(
        old, first, edits, appended,
        [&](std::string_view line, std::string_view ending, std::size_t oldIndex, LineRole) {
            const std::uint64_t head =
                oldIndex < old.LineCount() ? old.heads_[oldIndex] : StatementHead(line);
            text->AddLine(at, EndingFrom(ending), head);
            put(line);
            put(ending);
            return true;
        },
        [&](std::size_t from, std::size_t to) {
            // The lines keep their endings and first characters; only their places move. The
            // shift is added modulo 2^64, which moves a place back as well without touching
            // the line end's bits above it.
            const std::uint64_t shift = static_cast<std::uint64_t>(at) - old.StartOf(from);
            for (std::size_t k = from; k < to; ++k) {
                text->lines_.push_back({old.lines_[k].startAndEnding + shift});
                const Ending ending = old.EndingOf(k);
                if (text->newLineEnd_ == Ending::None &&
                    (ending == Ending::CrLf || ending == Ending::Lf)) {
                    text->newLineEnd_ = ending;
                }
            }
            text->heads_.insert(text->heads_.end(),
                                old.heads_.begin() + static_cast<std::ptrdiff_t>(from),
                                old.heads_.begin() + static_cast<std::ptrdiff_t>(to));
            put(old.Bytes(from, to));
            return true;
        },
        [&](std::string_view tail) {
            text->textEnd_ = at;
            put(tail);
            return true;
        });
    if (!first && !appended &&
        std::none_of(edits.begin(), edits.end(), [](const LineEdit& edit) { return edit.drop; })) {
        text->TakeLookupsOf(old, edits);
    }
    // The lines before the first edit, and after the last one, read as they did (only the line
    // end of a last line may have changed, when a line was appended after it).
    text->origin_ = old.weak_from_this();
    const std::size_t count = std::min(old.LineCount(), text->LineCount());
    text->originHead_ = first ? 0 : edits.empty() ? count : std::min(edits.front().index, count);
    text->originTail_ =
        appended
            ? 0
            : std::min(edits.empty() ? count : old.LineCount() - edits.back().index - 1, count);
    return text;
}

bool FileText::AlikeSince(const FileText& earlier, std::size_t& head, std::size_t& tail) const {
    head = LineCount();
    tail = LineCount();
    std::shared_ptr<const FileText> step;  // holds the text in between while it is looked at
    for (const FileText* text = this; text != &earlier; text = step.get()) {
        step = text->origin_.lock();
        if (step == nullptr) {
            return false;
        }
        head = std::min(head, text->originHead_);
        tail = std::min(tail, text->originTail_);
    }
    return true;
}

void FileText::TakeLookupsOf(const FileText& old, const std::vector<LineEdit>& edits) {
    // Every line stands where it stood: a key's lines differ at most at the replaced lines,
    // and the groups of lines by their first characters not at all where those stayed.
    keyLines_ = old.keyLines_;
    for (auto& [key, lines] : keyLines_) {
        for (const LineEdit& edit : edits) {
            const auto place = std::lower_bound(lines.begin(), lines.end(), edit.index);
            const bool was = place != lines.end() && *place == edit.index;
            const bool is = BeginsWithKey(edit.text, key);
            if (was && !is) {
                lines.erase(place);
            } else if (is && !was) {
                lines.insert(place, edit.index);
            }
        }
    }
    linesPassed_ = old.linesPassed_;
    if (std::all_of(edits.begin(), edits.end(), [this, &old](const LineEdit& edit) {
            return heads_[edit.index] == old.heads_[edit.index];
        })) {
        index_ = old.index_;
    }
}

}  // namespace tollvane::engine
