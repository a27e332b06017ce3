#pragma once
// Every input and output step of the engine goes through these few calls, so that a test can
// make any one of them fail at a chosen call and see what the engine then reports and leaves on
// disk. Each call does exactly one system step; the engine decides what a failure means.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace tollvane::engine {

// The kinds of step, counted separately.
enum class IoStep {
    OpenRead,   // open an existing file for reading
    Read,       // one read from an open file
    OpenWrite,  // open a file for writing (created or emptied, or an existing one as it is)
    Write,      // one write of a line (or part of a text) to an open file
    Close,      // close a file; for a written file this is where buffered errors show
    Fsync,      // force a written file to the disk
    CreateNew,  // create a new file of a unique name in a directory
    Chmod,      // give an open file its owner and permission bits
    Rename,     // put a new file in the place of another
    SyncDir,    // force a directory's entries to the disk
    Remove,     // remove a file
};
inline constexpr std::size_t kIoStepKinds = 11;

// Opens `path` for reading. A file descriptor, or -1; also -1 (errno EINVAL) for anything
// that is not an ordinary file, such as a directory or a pipe, which would read as no text or
// never end.
int SeamOpenRead(const std::string& path);

// Reads at most `size` bytes. The count read (0 at the end of the file), or -1.
ssize_t SeamRead(int fd, char* buffer, std::size_t size);

// Opens `path` for writing: created or emptied when `createOrEmpty`, else an existing file left
// as it is. A file descriptor, or -1.
int SeamOpenWrite(const std::string& path, bool createOrEmpty);

// Writes all of `bytes`. False when the system reports an error.
bool SeamWrite(int fd, std::string_view bytes);

// Closes `fd` (always; the descriptor is gone afterwards). False when the system reports an
// error.
bool SeamClose(int fd);

bool SeamFsync(int fd);

// Creates a new file from `pathTemplate`, which ends in "XXXXXX" and is changed into the name
// that was made. A file descriptor open for writing, or -1.
int SeamCreateNew(std::string& pathTemplate);

// Gives an open file the owner, group and permission bits of the file it is to replace. An
// owner that the process may not give (a user saving a file that another user owns but lets
// them write) is left as it is; only a failure to set the permission bits counts.
bool SeamChmod(int fd, mode_t mode, uid_t owner, gid_t group);
bool SeamRename(const std::string& from, const std::string& to);
bool SeamSyncDir(const std::string& directory);
bool SeamRemove(const std::string& path);

// Test control. A planned failure makes the `nth` call of kind `step` (counted from 1 since the
// plan was set) fail with `error` in errno, without doing the step (a Close still releases its
// descriptor). Setting a plan restarts all counts and drops earlier failures; adding one keeps
// them, so that a step that cleans up after a failure can be made to fail as well.
void PlanSeamFailure(IoStep step, int nth, int error = EIO);
void AddSeamFailure(IoStep step, int nth, int error = EIO);
void ClearSeamFailure();
// How many calls of kind `step` were made since the last plan (or clear).
int SeamCallCount(IoStep step);
// True once every planned failure has happened.
bool SeamFailureHappened();

// Sets a failure plan for the lifetime of the object.
class ScopedSeamFailure {
  public:
    ScopedSeamFailure(IoStep step, int nth, int error = EIO) { PlanSeamFailure(step, nth, error); }
    ~ScopedSeamFailure() { ClearSeamFailure(); }
    ScopedSeamFailure(const ScopedSeamFailure&) = delete;
    ScopedSeamFailure& operator=(const ScopedSeamFailure&) = delete;
};

}  // namespace tollvane::engine
