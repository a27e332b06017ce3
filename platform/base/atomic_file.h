#pragma once
// Reading a whole file, and replacing one so that it always holds either its old or its
// complete new text: the one way that CONFIG.SYS, AUTOEXEC.BAT, their backup copies and the
// profile are written.
//
// The new text goes into a new file in the file's own directory, named "~TVnnnnn.TMP" (a name
// that any volume takes, a FAT volume with 8.3 names included), locked while it is written. The
// new file gets the old file's owner, group and permission bits, is forced to the disk and
// renamed over the file; then the directory is forced to the disk. A file reached through
// symbolic links keeps them: the file they lead to is replaced, in its own directory. A new
// file that an interrupted replace left behind (no longer locked) is removed by the next
// replace in that directory.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/file_lock.h"

namespace tollvane {

// The bytes of the ordinary file at `path`; an empty text when there is no such file; nullopt
// when it cannot be read (a directory, a pipe, no permission, a read error). Never blocks.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Reads an open file from where it stands to its end. False at a read error.
bool ReadToEnd(int fd, std::string& bytes);

enum class ReplaceOutcome {
    Replaced,
    // The file cannot be written, or its directory cannot take the new file; the file is
    // untouched.
    CannotOpenForWriting,
    // Writing the new file or putting it in place failed, or the file is no longer the one that
    // was read. The file is untouched, unless only the last steps failed (closing the new file,
    // forcing the directory to the disk) after the file already received its complete new text.
    WriteFailed,
};

struct ReplaceResult {
    ReplaceOutcome outcome = ReplaceOutcome::Replaced;
    std::string reason;  // why it failed, for the user; empty when replaced
    std::string note;    // when replaced: what of the old file's guards could not be kept
};

// Writes the new text into the open new file; false when a write fails.
using NewTextWriter = std::function<bool(int fd)>;

// Replaces the file at `path` with the text that `write` writes. `expected` is the file as it
// was read: the file is replaced only if it is unchanged since (file_stamp.h), else the other
// program's text stays. An `expected` that does not exist
// makes a new file, which must not have appeared meanwhile.
ReplaceResult ReplaceFile(const std::string& path, const FileStamp& expected,
                          const NewTextWriter& write);
ReplaceResult ReplaceFileBytes(const std::string& path, const FileStamp& expected,
                               std::string_view bytes);

// Makes the file `path`, which must not exist, holding `bytes`: written whole into a new file
// beside it and forced to the disk, then given the name with link(2), which never follows a
// link and never replaces anything that stands at the name. errno EEXIST when something does.
ReplaceResult CreateFileBytes(const std::string& path, std::string_view bytes);

// Removes the new files that interrupted replaces left in `directory`: our names, ordinary
// files of this user, and no longer locked by the writer that made them. Housekeeping only:
// whatever fails is left for the next time.
void RemoveAbandonedNewFiles(const std::string& directory);

enum class LeftoverOutcome {
    Gone,     // nothing stands at the path now
    Refused,  // something that is not a left-over file of ours: a link, a directory, a file of
              // another user or with a second name; it stays
    Failed,   // it could not be removed (or another writer kept it locked)
};

// Removes the file at `path` if it is a left-over temporary file of ours: an ordinary file of
// this user with no other name, once no writer holds its lock (waiting at most `wait`).
LeftoverOutcome RemoveLeftover(const std::string& path, std::chrono::milliseconds wait);

}  // namespace tollvane
