#pragma once
// The texts of the files that the engine has read whole, kept while the files are unchanged, so
// that the pages' many lookups while they load, the boot check and a change that follows read a
// CONFIG.SYS once instead of once each.
//
// A kept text belongs to a file (device and inode, whatever name it was read by) and is used
// only while the file has the same size, modification time and status-change time. A file that
// was modified too shortly before it was read could still be modified again within the same tick
// of the file system's clock without its times showing it (a few milliseconds; two seconds on
// FAT); such a text is not kept, and the file is read anew each time. The one exception is a
// file that the engine itself has just put in place: its status is taken right after the
// rename, while the engine still holds the lock that keeps its cooperating writers out (who
// would put a file of their own in place, with a new inode), so the text first read of that
// very file is kept at once. Only a program that ignores the lock and rewrites the file in
// place, to the same size, within the same tick of the clock could go unseen, as it could
// between the two passes of any change.

#include <sys/stat.h>
#include <time.h>

#include <memory>
#include <string>

#include "engine/line_file.h"

namespace tollvane::engine {

// The moment a read begins, taken before the file's status is: what KeepText is given.
timespec ReadStart();

// The kept text of the file whose status (of the open file) is `info`, when it is unchanged.
std::shared_ptr<const FileText> KeptText(const struct stat& info);

// The kept text of the file at the host path `host`, when it is unchanged: a regular file is
// told unchanged by the status of its name, as well as by that of the file once open.
std::shared_ptr<const FileText> KeptTextAt(const std::string& host);

// Keeps the text of the file that was read whole from `readStart` on while its status was `info`.
void KeepText(const struct stat& info, const timespec& readStart,
              std::shared_ptr<const FileText> text);

// The whole text of the file at the OS/2 or host path `path`: the one kept while the file is
// unchanged, else read now (and kept). Null when the file cannot be opened or not be read
// whole; a caller that must tell those apart reads it with ReadTextFile.
std::shared_ptr<const FileText> WholeTextAt(const std::string& path);

// Whether a change keeps the text it wrote, made from the text it changed, as the text of the
// file it put in place. A program that reads its files again after changing them (the pages
// reload after a Save) turns this on; a command that makes one change and ends leaves it off,
// so that it never holds the old and the new text at once.
void KeepChangedTexts(bool keep);
bool KeepsChangedTexts();

// Notes the status of a file that the engine has just put in place, for KeepText.
void NoteOwnReplace(const struct stat& info);

// Drops the kept text of a file that the engine has just replaced, or of every file.
void ForgetText(dev_t device, ino_t inode);
void ForgetAllTexts();

}  // namespace tollvane::engine
