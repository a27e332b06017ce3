#include "engine/rewrite_passes.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "engine/file_cache.h"
#include "engine/statement_forms.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_seam.h"

namespace tollvane::engine {

namespace {

FailureDetail& Detail() {
    static FailureDetail detail;
    return detail;
}

// Returns `message` and keeps the detail of the failure beside it.
ResultText Fail(const char* message, const std::string& file, const std::string& host,
                std::string reason) {
    Detail() = {file, host, std::move(reason), {}};
    return message;
}

const char* WriteFailureMessage(LineRole role, const RewriteMessages& messages) {
    switch (role) {
        case LineRole::FirstLine:
            return messages.firstLineWriteFailed;
        case LineRole::Appended:
            return messages.appendedLineWriteFailed;
        case LineRole::Copied:
            break;
    }
    return messages.copiedLineWriteFailed;
}

const char* kValueRefused =
    "the text holds a line end or a Ctrl-Z, which cannot stand on one line of the file";

bool NamesOpenFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Writes the new text of `old` through one buffered writer: runs of lines that stay as they
// were go out as the bytes they were read from, in large writes. The buffer is written out
// whenever the kind of line changes, so that a failed write is one of lines of one kind; the
// kind of the failed write, or nullopt. `lastRole` is the kind of the last bytes written.
std::optional<LineRole> WriteNewText(LineWriter& writer, const FileText& old, const NewText& text,
                                     LineRole& lastRole, bool& refused) {
    LineRole pending = LineRole::Copied;
    refused = false;
    std::optional<LineRole> failed;
    auto begin = [&](LineRole role) {
        if (writer.Pending() && role != pending && !writer.Flush()) {
            failed = pending;
            return false;
        }
        pending = role;
        return true;
    };
    const bool written = WalkChange(
        old, text.first(), text.edits(), text.appended(),
        [&](std::string_view bytes, std::string_view ending, std::size_t oldIndex, LineRole role) {
            if (!begin(role)) {
                return false;
            }
            // A line of the file, written by itself only to gain a line end, may hold a lone
            // carriage return; a line that the caller gives may not.
            if (!writer.WriteLine(bytes, ending, oldIndex != kNewLine)) {
                refused = writer.refused();
                failed = role;
                return false;
            }
            lastRole = role;
            return true;
        },
        [&](std::size_t from, std::size_t to) {
            if (!begin(LineRole::Copied)) {
                return false;
            }
            if (!writer.WriteBytes(old.Bytes(from, to))) {
                failed = LineRole::Copied;
                return false;
            }
            lastRole = LineRole::Copied;
            return true;
        },
        [&](std::string_view tail) {
            if (tail.empty()) {
                return true;
            }
            if (!begin(LineRole::Copied) || !writer.WriteTail(tail)) {
                failed = pending;
                return false;
            }
            lastRole = LineRole::Copied;
            return true;
        });
    if (!written) {
        return failed;
    }
    if (!writer.Flush()) {
        return pending;
    }
    return std::nullopt;
}

// Whether the new text is the file's text byte for byte: it only replaces lines by their own
// text (each keeps its line end).
bool SameAsFile(const FileText& old, const NewText& text) {
    if (text.first() || text.appended()) {
        return false;
    }
    for (const NewText::Edit& edit : text.edits()) {
        // A text that the writer would refuse is never taken for the file's line (its failure
        // is reported as it always was).
        if (edit.drop || edit.text.find_first_of("\r\n\x1a") != std::string_view::npos ||
            edit.text != old.Line(edit.index)) {
            return false;
        }
    }
    return true;
}

// Pass one's temporary file: made anew, exclusively, and locked until pass two has it open.
// What stands at its name already is removed only when it is a left-over temporary file of
// ours; anything else (a link, a directory, another user's file, a file with a second name)
// is refused and stays.
ResultText MakeTemp(const std::string& temp, const std::string& host, int& fd,
                    const RewriteMessages& messages) {
    // Another command that has finished with this name may remove what stands there just
    // before this one locks it; the name is then made again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        switch (RemoveLeftover(host, LockWait())) {
            case LeftoverOutcome::Gone:
                break;
            case LeftoverOutcome::Refused:
                return Fail(messages.tempCannotBeOpenedForWriting, temp, host,
                            "something that is not a temporary file of this program stands at "
                            "its name (a link, a directory, or a file of another user or with "
                            "another name)");
            case LeftoverOutcome::Failed:
                return Fail(messages.tempCannotBeOpenedForWriting, temp, host, SeamFailureReason());
        }
        fd = SeamOpenWrite(host, WriteOpen::CreateExclusive);
        if (fd < 0) {
            return Fail(messages.tempCannotBeOpenedForWriting, temp, host, SeamFailureReason());
        }
        if (!SeamLock(fd, LockWait())) {
            std::string reason = SeamFailureReason();
            if (NamesOpenFile(host, fd)) {
                SeamRemove(host);  // the empty file just made: nothing of it is left behind
            }
            SeamClose(fd);
            fd = -1;
            return Fail(messages.tempCannotBeOpenedForWriting, temp, host, reason);
        }
        if (NamesOpenFile(host, fd)) {
            return {};
        }
        SeamClose(fd);
        fd = -1;
    }
    return Fail(messages.tempCannotBeOpenedForWriting, temp, host,
                "other programs kept taking the temporary file's name");
}

// Pass one into the temporary file.
ResultText ThroughTemp(const std::string& temp, const std::string& tempHost, const FileText& old,
                       const NewText& text, const RewriteMessages& messages) {
    int written = -1;
    ResultText made = MakeTemp(temp, tempHost, written, messages);
    if (!made.empty()) {
        return made;
    }
    LineRole lastRole = LineRole::Copied;
    bool refused = false;
    LineWriter writer(written);
    if (std::optional<LineRole> failed = WriteNewText(writer, old, text, lastRole, refused)) {
        const std::string reason = refused ? kValueRefused : SeamFailureReason();
        SeamClose(written);
        return Fail(WriteFailureMessage(*failed, messages), temp, tempHost, reason);
    }
    // A failure at closing counts as a failure of the last write.
    if (!SeamClose(written)) {
        return Fail(WriteFailureMessage(lastRole, messages), temp, tempHost, SeamFailureReason());
    }
    return {};
}

// Pass two: the new text that pass one built goes in the file's place.
ReplaceResult PutInPlace(const std::string& host, const FileStamp& stamp, const FileText& old,
                         const NewText& text) {
    return ReplaceFile(host, stamp, [&old, &text](int fd) {
        LineWriter writer(fd);
        LineRole lastRole = LineRole::Copied;
        bool refused = false;
        return !WriteNewText(writer, old, text, lastRole, refused).has_value();
    });
}

// Whether the change leaves the file at `fileHost` as it stands, told from the cached text of
// it without taking its lock: a change that writes nothing needs no lock, as it cannot lose what
// another writer puts in place before or after it, and no temporary file. False whenever that
// is not certain (no text cached of the file as it stands); the change then takes the lock and
// reads the file as always. The builder therefore runs twice for one change, here and under the
// lock, and must be pure: it may only read the text it is given.
bool LeavesCachedTextAsItIs(const std::string& fileHost, const NewTextBuilder& build) {
    const std::shared_ptr<const FileText> cached = CachedText(StampAt(fileHost));
    if (cached == nullptr) {
        return false;
    }
    NewText text;
    build(*cached, text);
    return SameAsFile(*cached, text);
}

}  // namespace

void NewText::Replace(std::size_t index, std::string text) {
    edits_.push_back({index, false, made_.emplace_back(std::move(text))});
}

void NewText::Drop(std::size_t index) {
    edits_.push_back({index, true, {}});
}

ResultText RewriteThroughTemp(const std::string& file, const std::string& temp,
                              const RewriteMessages& messages, const NewTextBuilder& build,
                              Guard guard) {
    Detail() = {};
    std::string why;
    const std::string fileHost = HostPathOf(file, why);
    if (fileHost.empty()) {
        return Fail(messages.fileCannotBeRead, file, "", why);
    }
    if (LeavesCachedTextAsItIs(fileHost, build)) {
        return {};  // the file holds the new text already: nothing to write
    }
    // The lock is held from here to the end of pass two: a second writer waits, and then reads
    // the file that this one wrote.
    FileLock lock;
    if (lock.Take(fileHost) != LockOutcome::Locked) {
        return Fail(messages.fileCannotBeRead, file, fileHost, SeamFailureReason());
    }
    const TextRead read = TextOfOpenFile(lock.fd());
    if (!read.whole) {
        // A file that cannot be read whole is never rewritten: the text after a read error
        // would be lost.
        return Fail(messages.fileCannotBeRead, file, fileHost, read.reason);
    }
    const std::shared_ptr<const FileText>& old = read.text;

    const std::string tempHost = HostPathOf(temp, why);
    if (tempHost.empty()) {
        return Fail(messages.tempCannotBeOpenedForWriting, temp, "", why);
    }
    if (SameFile(StampAt(tempHost), StampAt(fileHost))) {
        // Emptying it would destroy the only copy of the file's text.
        return Fail(messages.tempCannotBeOpenedForWriting, temp, tempHost,
                    "the temporary file is the file itself");
    }
    NewText text;
    build(*old, text);
    if (SameAsFile(*old, text)) {
        return {};  // the file holds the new text already: nothing to write
    }
    // Checked on the text read under the lock: no other writer can change the statement
    // between this check and the new file taking the file's place.
    if (guard == Guard::ExpectedStatement) {
        if (std::optional<std::string> changed = ChangedMeanwhile(file, fileHost, *old)) {
            return Fail(kStatementChangedMeanwhile, file, fileHost, std::move(*changed));
        }
    }
    ResultText result = ThroughTemp(temp, tempHost, *old, text, messages);
    if (!result.empty()) {
        return result;
    }

    ReplaceResult replaced = PutInPlace(fileHost, lock.stamp(), *old, text);
    ForgetText(lock.stamp());
    switch (replaced.outcome) {
        case ReplaceOutcome::Replaced:
            // Taken while the lock is still held: the next reader may cache this file's text.
            if (const FileStamp placed = StampAt(fileHost); placed.exists) {
                NoteOwnReplace(placed);
            }
            if (!replaced.note.empty()) {
                Detail() = {file, fileHost, {}, std::move(replaced.note)};
            }
            return {};
        case ReplaceOutcome::CannotOpenForWriting:
            return Fail(messages.fileCannotBeOpenedForWriting, file, fileHost, replaced.reason);
        case ReplaceOutcome::WriteFailed:
            break;
    }
    return Fail(messages.writeBackFailed, file, fileHost, replaced.reason);
}

ResultText CopyThroughReplace(const std::string& source, const std::string& destination,
                              const RewriteMessages& messages) {
    Detail() = {};
    std::string why;
    const std::string sourceHost = HostPathOf(source, why);
    if (sourceHost.empty()) {
        return Fail(messages.fileCannotBeRead, source, "", why);
    }
    // A copy that stopped at a read error would pass for a complete one.
    const TextRead read = TextOf(sourceHost);
    if (!read.whole) {
        return Fail(messages.fileCannotBeRead, source, sourceHost, read.reason);
    }

    const std::string destinationHost = HostPathOf(destination, why);
    if (destinationHost.empty()) {
        return Fail(messages.tempCannotBeOpenedForWriting, destination, "", why);
    }
    if (SameFile(StampAt(destinationHost), StampAt(sourceHost))) {
        return Fail(messages.tempCannotBeOpenedForWriting, destination, destinationHost,
                    "the copy would be the file itself");
    }
    // An existing destination is replaced as a changed file is, under its lock; a new one is
    // made, and must not have appeared meanwhile.
    FileLock lock;
    FileStamp stamp;
    switch (lock.Take(destinationHost)) {
        case LockOutcome::Locked:
            stamp = lock.stamp();
            break;
        case LockOutcome::Missing:
            break;
        case LockOutcome::CannotOpen:
        case LockOutcome::Busy:
            return Fail(messages.tempCannotBeOpenedForWriting, destination, destinationHost,
                        SeamFailureReason());
    }
    ReplaceResult replaced = PutInPlace(destinationHost, stamp, *read.text, NewText{});
    ForgetText(stamp);
    switch (replaced.outcome) {
        case ReplaceOutcome::Replaced:
            return {};
        case ReplaceOutcome::CannotOpenForWriting:
            return Fail(messages.tempCannotBeOpenedForWriting, destination, destinationHost,
                        replaced.reason);
        case ReplaceOutcome::WriteFailed:
            break;
    }
    return Fail(messages.copiedLineWriteFailed, destination, destinationHost, replaced.reason);
}

}  // namespace tollvane::engine

const FailureDetail& LastFailureDetail() {
    return tollvane::engine::Detail();
}
