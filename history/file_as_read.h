#pragma once
// Reading an edited file's text and putting another text in its place, for the history: the
// text is replaced in one step through the atomic replace that every Save goes through, keeping
// the file's owner, group and permission bits, and only if no other program changed the file
// since it was read.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/line_file.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_stamp.h"

namespace tollvane::history {

// A file's text as it was read, and its stamp then. The bytes are the engine's text of the file
// (engine::TextOf), shared with its lookups while the file is unchanged, not a copy of their own.
struct FileAsRead {
    bool exists = false;
    std::shared_ptr<const engine::FileText> held;  // none for a missing file
    FileStamp stamp;

    std::string_view bytes() const { return held != nullptr ? held->All() : std::string_view(); }
};

// Whether two reads hold the same text (the same text the engine kept, or equal bytes).
bool SameText(const FileAsRead& a, const FileAsRead& b);

// Reads the whole file at `hostFile` under its lock; a missing file reads as no file. nullopt,
// with the reason, when it cannot be read. With `keep`, the lock stays taken in it when the file
// was read, so that a put-back holds it from its read to its rename, as a change does.
std::optional<FileAsRead> ReadFileText(const std::string& hostFile, std::string* whyNot = nullptr,
                                       FileLock* keep = nullptr);

// Replaces the file with `bytes` if it still is the file that `read` describes. An empty text
// when replaced, else the reason.
std::string ReplaceFileText(const std::string& hostFile, const FileAsRead& read,
                            std::string_view bytes);

}  // namespace tollvane::history
