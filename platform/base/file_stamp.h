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
#include <optional>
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

// Whether a text kept in memory for the file stamped `stamp` (read from `readStart` on) may
// stand for the file while its stamp stays the same. Never on a file system with whole-second
// times, where another program's edit of the same size within the same second leaves the stamp
// as it was: such a file is small, and is read again. On other file systems once the stamp has
// settled, or at once for a file that `ownReplace` says this program just put in place under
// its lock.
bool KeptTextTrusted(const FileStamp& stamp, const timespec& readStart, bool ownReplace);

// Test control: while set, every stamp reports its times as this one second without fractions,
// as a file system with whole-second times on which every change falls within one second.
void ReportWholeSecondTimes(std::optional<time_t> second);

}  // namespace tollvane
