/*
 * Reads a file's text under its lock and later puts other bytes in its place. ReadFileText stores
 * the lock's stamp with the text, and ReplaceFileText passes that stamp on to the replace, so the
 * result of the read must be kept until then.
 */
#include "history/file_as_read.h"

#include <cerrno>
#include <cstring>

#include "engine/file_cache.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_seam.h"

namespace tollvane::history {

std::optional<FileAsRead> ReadFileText(const std::string& hostFile, std::string* whyNot,
                                       FileLock* keep) {
    FileLock local;
    FileLock& lock = keep != nullptr ? *keep : local;
    FileAsRead text;
    switch (lock.Take(hostFile)) {
        case LockOutcome::Locked: {
            engine::TextRead read = engine::TextOfOpenFile(lock.fd());
            if (!read.whole) {
                if (whyNot != nullptr) {
                    *whyNot = read.reason;
                }
                // The lock may be the caller's own `keep`, which must not stay taken after a
                // failed read.
                lock.Release();
                return std::nullopt;
            }
            text.held = std::move(read.text);
            text.exists = true;
            text.stamp = lock.stamp();
            return text;
        }
        case LockOutcome::Missing:
            // Not a failure: `exists` is still false, which tells a missing file from an empty
            // one.
            return text;
        case LockOutcome::CannotOpen:
            if (whyNot != nullptr) {
                *whyNot = SeamFailureReason().empty() ? "it cannot be read" : SeamFailureReason();
            }
            return std::nullopt;
        case LockOutcome::Busy:
            if (whyNot != nullptr) {
                *whyNot = "another program is writing it";
            }
            return std::nullopt;
    }
    return std::nullopt;
}

bool SameText(const FileAsRead& a, const FileAsRead& b) {
    // `exists` is compared because a missing and an empty file both give no bytes. Sharing the
    // same held text spares comparing the bytes.
    return a.exists == b.exists &&
           ((a.held != nullptr && a.held == b.held) || a.bytes() == b.bytes());
}

std::string ReplaceFileText(const std::string& hostFile, const FileAsRead& read,
                            std::string_view bytes) {
    const ReplaceResult result = ReplaceFileBytes(hostFile, read.stamp, bytes);
    if (result.outcome == ReplaceOutcome::Replaced) {
        return {};
    }
    return result.reason.empty() ? "it cannot be written" : result.reason;
}

}  // namespace tollvane::history
