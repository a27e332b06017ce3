#pragma once
// The one reader of the files' texts, and the cache of the texts it has read whole: the pages'
// many lookups while they load, the boot check and a change that follows read a CONFIG.SYS once
// instead of once each.
//
// A cached text belongs to a file and is used only while the file's stamp is unchanged, and
// only as far as KeptTextTrusted allows (platform/base/file_stamp.h): never for a file on a file
// system with whole-second times, which is read anew each time. A file whose stamp was not yet
// settled when it was read could change again without its stamp showing it; its text is not
// cached either. The one exception, on a file system with fine times only, is a file that the
// engine itself has just put in place: its
// stamp is taken right after the rename, while the engine still holds the lock that keeps its
// cooperating writers out (who would put a file of their own in place, with a new inode), so
// the text first read of that very file is cached at once. Only a program that ignores the lock
// and rewrites the file in place, to the same size, within the same tick of the clock could go
// unseen, as it could between the two passes of any change.

#include <memory>
#include <string>

#include "engine/line_file.h"
#include "platform/base/file_stamp.h"

namespace tollvane::engine {

// What reading a file gave.
struct TextRead {
    ReadOutcome outcome = ReadOutcome::CannotOpen;
    // Read: the text, whole unless a read error came after its Ctrl-Z and cut its tail short
    // (`whole` false), which a lookup may take but a change must not. ReadError: the lines read
    // whole before the error. Null when the file cannot be opened.
    std::shared_ptr<const FileText> text;
    bool whole = false;
    std::string reason;  // why it was not read whole, in the system's words
};

// The text of the file at the OS/2 or host path `path`: the cached one while the file is
// unchanged, else read now (and cached when it was read whole).
TextRead TextOf(const std::string& path);
// The same for the file open as `fd` (a file locked for a change), read from its start.
TextRead TextOfOpenFile(int fd);

// The cached text of the file stamped `stamp`, if any. Reads nothing.
std::shared_ptr<const FileText> CachedText(const FileStamp& stamp);

// Notes the stamp of a file that the engine has just put in place, for the cache.
void NoteOwnReplace(const FileStamp& stamp);

// Drops the cached text of a file that the engine has just replaced, or of every file.
void ForgetText(const FileStamp& stamp);
void ForgetAllTexts();

}  // namespace tollvane::engine
