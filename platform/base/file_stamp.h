#pragma once
// The one notion of an unchanged file: a file is unchanged while it is the same file (device
// and inode) with the same size and the same modification and status-change times. Its times
// show a change only once the change lies further back than the file system's clock can tell
// apart: a file modified within the same tick as it was read may change again without its
// times showing it. A stamp records whether the file system keeps times finer than whole
// seconds, which decides how long that is.

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>

namespace tollvane {

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool fineTimes = false;  // the times hold fractions of a second
};

FileStamp StampOf(const struct stat& info);
// What stands at `path` now (links followed); a stamp that does not exist when nothing does.
FileStamp StampAt(const std::string& path);

// The same device and inode.
bool SameFile(const FileStamp& a, const FileStamp& b);
// The same file, size and times; two absent files are unchanged too.
bool Unchanged(const FileStamp& a, const FileStamp& b);

// The moment a read begins, taken before the file's stamp is.
timespec ReadStart();
// Whether a file stamped `stamp`, read from `readStart` on, would show any later change in its
// stamp: its last change lies further back than a tick of the file system's clock.
bool Settled(const FileStamp& stamp, const timespec& readStart);

}  // namespace tollvane
