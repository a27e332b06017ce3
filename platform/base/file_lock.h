#pragma once
// The lock that every writer of a file takes from the moment it reads the file until its new
// text stands in the file's place, and what the file was when it was read.
//
// The lock is the system's exclusive lock of the open file (flock). A writer puts a new file in
// the old one's place, so a lock taken on the old file while another writer replaced it locks
// nothing: once taken, the lock is checked to be on the file that the path names now, and taken
// again on the new file if not.

#include <string>

#include "platform/base/file_stamp.h"

namespace tollvane {

enum class LockOutcome {
    Locked,
    Missing,     // there is no file of that name
    CannotOpen,  // not an ordinary file, not readable, or the system refused the lock
    Busy,        // another writer held the lock for longer than a writer waits
};

// An ordinary file open for reading and locked, until the object goes or Release is called.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens `path` (links followed) and takes its lock, waiting as long as a writer waits.
    LockOutcome Take(const std::string& path);
    // The open file, read from its start by the holder.
    int fd() const { return fd_; }
    // The file as it was when the lock was taken.
    const FileStamp& stamp() const { return stamp_; }
    // Closes the file, which drops the lock.
    void Release();

  private:
    int fd_ = -1;
    FileStamp stamp_;
};

}  // namespace tollvane
