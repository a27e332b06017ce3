/*
 * Reduces a stat result to a stamp of identity, size and times, and compares stamps to tell
 * whether a file changed. Callers take the read's start time before the stamp, and the trust check
 * weighs the two against each other. An override shared by the whole process replaces the times in
 * stamps made while it is set.
 */
#include "platform/base/file_stamp.h"

#include <algorithm>

namespace tollvane {

namespace {

// A tick of a file system that keeps fractions of a second is a few milliseconds; one that
// keeps whole seconds (FAT keeps even ones) needs a tick of more than two.
constexpr long long kFineTick = 50'000'000;
constexpr long long kCoarseTick = 2'500'000'000;

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::optional<time_t>& WholeSecondTimes() {
    static std::optional<time_t> second;
    return second;
}

}  // namespace

FileStamp StampOf(const struct stat& info) {
    if (const std::optional<time_t> second = WholeSecondTimes()) {
        return {true, info.st_dev, info.st_ino, info.st_size, {*second, 0}, {*second, 0}, false};
    }
    // Fine times are inferred: if both fractions happen to be zero, the stamp counts as coarse,
    // which errs towards reading again.
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            info.st_mtim,
            info.st_ctim,
            info.st_mtim.tv_nsec != 0 || info.st_ctim.tv_nsec != 0};
}

FileStamp StampAt(const std::string& path) {
    struct stat info {};
    // Any stat failure, not only a missing file, gives the absent stamp.
    return ::stat(path.c_str(), &info) == 0 ? StampOf(info) : FileStamp{};
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool Unchanged(const FileStamp& a, const FileStamp& b) {
    // Absence is settled first, since SameFile is false for two absent stamps.
    if (!a.exists || !b.exists) {
        return a.exists == b.exists;
    }
    return SameFile(a, b) && a.size == b.size && SameTime(a.modified, b.modified) &&
           SameTime(a.changed, b.changed);
}

timespec ReadStart() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool Settled(const FileStamp& stamp, const timespec& readStart) {
    const long long latest = std::max(Nanoseconds(stamp.modified), Nanoseconds(stamp.changed));
    // A change 100 ms before the read is settled with fine times, not with coarse ones; a change
    // time after the read start gives a negative difference, never settled.
    return Nanoseconds(readStart) - latest > (stamp.fineTimes ? kFineTick : kCoarseTick);
}

bool KeptTextTrusted(const FileStamp& stamp, const timespec& readStart, bool ownReplace) {
    return stamp.fineTimes && (ownReplace || Settled(stamp, readStart));
}

void ReportWholeSecondTimes(std::optional<time_t> second) {
    WholeSecondTimes() = second;
}

}  // namespace tollvane
