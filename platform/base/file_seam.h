#pragma once
// Every input and output step that changes or reads a user's file goes through these few calls
// (the engine's passes, the atomic replace, the profile and the prefix settings), so that a test
// can make any one of them fail at a chosen call and see what is then reported and left on disk.
// Each call does exactly one system step; the caller decides what a failure means.

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tollvane {

// The kinds of step, counted separately.
enum class IoStep {
    OpenRead,   // open an existing file for reading
    Read,       // one read from an open file
    OpenWrite,  // open a file for writing: an existing one as it is, or a new one exclusively
    Write,      // one write of a line (or part of a text) to an open file
    Close,      // close a file; for a written file this is where buffered errors show
    Fsync,      // force a written file to the disk
    CreateNew,  // create the new file that is to take another file's place
    Chmod,      // give a new file the owner, permission bits and attributes of the old one
    Rename,     // put a new file in the place of another
    SyncDir,    // force a directory's entries to the disk
    Remove,     // remove a file
    Lock,       // take the exclusive lock of an open file
};
inline constexpr std::size_t kIoStepKinds = 12;

// Opens `path` for reading, without ever blocking. A file descriptor, or -1; also -1 for
// anything that is not an ordinary file, such as a directory or a pipe, which would read as no
// text or never end.
int SeamOpenRead(const std::string& path);
// SeamOpenRead, giving the open file's status in `info`.
int SeamOpenRead(const std::string& path, struct stat& info);

// Reads at most `size` bytes. The count read (0 at the end of the file), or -1.
ssize_t SeamRead(int fd, char* buffer, std::size_t size);

enum class WriteOpen {
    Existing,  // an existing ordinary file, left as it is (never a pipe: opened without blocking)
    CreateExclusive,  // a new file; fails when anything, a link included, has the name already
};
int SeamOpenWrite(const std::string& path, WriteOpen how);

// Writes all of `bytes`. False when the system reports an error.
bool SeamWrite(int fd, std::string_view bytes);

// Closes `fd` (always; the descriptor is gone afterwards). False when the system reports an
// error.
bool SeamClose(int fd);

bool SeamFsync(int fd);

// Creates the file `path` anew for writing, exclusively and never through a link. A file
// descriptor, or -1 (errno EEXIST when the name is taken).
int SeamCreateNew(const std::string& path);

// Gives the open new file `to` the owner, group, permission bits, access control list and
// extended attributes of the open file `from` (status `old`) that it is to replace
// (platform/base/file_access.h); `note` says what could not be kept as it was (an owner that the
// process may not give), with narrower bits. False when the new file cannot be given them.
bool SeamKeepAccess(int from, const struct stat& old, int to, std::string& note);
bool SeamRename(const std::string& from, const std::string& to);
bool SeamSyncDir(const std::string& directory);
bool SeamRemove(const std::string& path);

// Takes the exclusive lock of the open file `fd` (a lock of the whole file that every writer of
// ours takes), waiting while another holds it, at most `wait` (zero: one try). False when the
// wait ran out (errno EWOULDBLOCK) or the system refused the lock; true without a lock on a file
// system that takes none (some network file systems), where only the checks of the atomic
// replace guard the file.
bool SeamLock(int fd, std::chrono::milliseconds wait);

// The same wait for a lock, but no step of the seam: for housekeeping that may fail quietly
// (a test's failure plan does not count it).
bool WaitForLock(int fd, std::chrono::milliseconds wait);

// How long a writer waits for another writer's lock before it gives up.
std::chrono::milliseconds LockWait();

// The reason of the last failed call, for the user: the system's text for its error, or what
// made the call refuse ("not an ordinary file"). Empty before any failure.
const std::string& SeamFailureReason();

// Test control. A planned failure makes the `nth` call of kind `step` (counted from 1 since the
// plan was set) fail with `error` in errno, without doing the step (a Close still releases its
// descriptor). Setting a plan restarts all counts and drops earlier failures; adding one keeps
// them, so that a step that cleans up after a failure can be made to fail as well.
void PlanSeamFailure(IoStep step, int nth, int error = EIO);
void AddSeamFailure(IoStep step, int nth, int error = EIO);
void ClearSeamFailure();
// Runs `action` just before the `nth` call of kind `step` (counted as for the failures, and
// cleared with them): what another program does at that moment.
void AddSeamAction(IoStep step, int nth, std::function<void()> action);
// How many calls of kind `step` were made since the last plan (or clear).
int SeamCallCount(IoStep step);
// True once every planned failure has happened.
bool SeamFailureHappened();
// Sets the longest wait for a lock (tests shorten it); a negative value restores the default.
void SetLockWait(std::chrono::milliseconds wait);

// Sets a failure plan for the lifetime of the object.
class ScopedSeamFailure {
  public:
    ScopedSeamFailure(IoStep step, int nth, int error = EIO) { PlanSeamFailure(step, nth, error); }
    ~ScopedSeamFailure() { ClearSeamFailure(); }
    ScopedSeamFailure(const ScopedSeamFailure&) = delete;
    ScopedSeamFailure& operator=(const ScopedSeamFailure&) = delete;
};

}  // namespace tollvane
