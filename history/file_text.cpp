/*
 * Reads a whole file under a lock and later replaces it, using the identity taken at the read to
 * tie the two together. Callers hand the FileText from ReadFileText back to ReplaceFileText, which
 * passes its identity on to the atomic replace. A missing file is a successful read with no text,
 * not a failure.
 */
#include "history/file_text.h"

#include <cerrno>
#include <cstring>

#include "platform/base/atomic_file.h"
#include "platform/base/file_seam.h"

namespace tollvane::history {

std::optional<FileText> ReadFileText(const std::string& hostFile, std::string* whyNot) {
    FileLock lock;
    FileText text;
    switch (lock.Take(hostFile)) {
        case LockOutcome::Locked:
            // The text the engine holds of the file while it is unchanged, else read now.
            text.held = engine::ReadWholeText(lock.fd());
            if (text.held == nullptr) {
                if (whyNot != nullptr) {
                    *whyNot = SeamFailureReason();
                }
                return std::nullopt;
            }
            text.exists = true;
            // Taken while the lock object is still alive, so the text and the identity belong to
            // the same opened file.
            text.identity = lock.identity();
            return text;
        case LockOutcome::Missing:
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

bool SameText(const FileText& a, const FileText& b) {
    // A missing file and an empty one both have empty bytes, so `exists` must be compared too. The
    // shared pointer check spares comparing the bytes.
    return a.exists == b.exists &&
           ((a.held != nullptr && a.held == b.held) || a.bytes() == b.bytes());
}

std::string ReplaceFileText(const std::string& hostFile, const FileText& read,
                            std::string_view bytes) {
    const ReplaceResult result = ReplaceFileBytes(hostFile, read.identity, bytes);
    if (result.outcome == ReplaceOutcome::Replaced) {
        return {};
    }
    return result.reason.empty() ? "it cannot be written" : result.reason;
}

}  // namespace tollvane::history
