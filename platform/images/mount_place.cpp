/*
 * Claims a directory for an open image by holding a file lock for as long as the MountPlace object
 * lives. Take checks the user's parent directory, derives a name from the image path and tries up
 * to twenty variants until one can be locked and its directory exists. The descriptor in lock_ is
 * the claim itself. Nothing here mounts the image; the only mount work is clearing away a dead
 * one, through UnmountFuse and Run.
 */
#include "platform/images/mount_place.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace tollvane {
namespace {

// "/home/u/a.img" becomes "home!u!a.img".
std::string PlaceName(const std::string& image) {
    std::string name = image.substr(image.find_first_not_of('/'));
    for (char& c : name) {
        if (c == '/') {
            c = '!';
        }
    }
    // A name holds at most 255 bytes: a longer path keeps its end, which names the image, and
    // a hash of the whole.
    if (name.size() > 200) {
        // The hash keeps apart long paths with the same ending, and the limit leaves room for a
        // suffix such as "~20.lock".
        name =
            std::to_string(std::hash<std::string>{}(image)) + "!" + name.substr(name.size() - 180);
    }
    return name;
}

// The user's own directory for places, made when missing; empty with the reason when another
// user's (or a link) stands there.
std::string PlacesDirectory(std::string* error) {
    const std::string directory = "/tmp/tollvane-images-" + std::to_string(::geteuid());
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + directory + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    // lstat sees a link as a link instead of following it. The test also runs when the directory
    // already existed, since mkdir then says nothing about its owner or mode.
    if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        *error = directory + " is not a directory of this user's alone";
        return {};
    }
    return directory;
}

// True only when the program ran and exited with 0. A program that cannot be started gives 127,
// which lets UnmountFuse try the other name.
bool Run(const char* program, const char* option, const std::string& directory) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp(program, program, option, directory.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

bool UnmountFuse(const std::string& directory, bool lazy) {
    return Run("fusermount3", lazy ? "-uz" : "-u", directory) ||
           Run("fusermount", lazy ? "-uz" : "-u", directory);
}

MountPlace::~MountPlace() {
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

bool MountPlace::Take(const std::string& image, std::string* error) {
    const std::string places = PlacesDirectory(error);
    if (places.empty()) {
        return false;
    }
    const std::string base = places + "/" + PlaceName(image);
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const std::string directory = attempt == 1 ? base : base + "~" + std::to_string(attempt);
        const std::string lockPath = directory + ".lock";
        // Without O_CLOEXEC, a program started later would inherit the descriptor and could keep
        // the lock after this object closes it.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // another run has this image open here
            continue;
        }
        struct stat info {};
        // A FUSE mount whose server has died answers ENOTCONN. The test comes after the lock, so a
        // place that another run holds is not unmounted.
        if (::stat(directory.c_str(), &info) != 0 && errno == ENOTCONN) {
            UnmountFuse(directory, true);  // left by a run that was killed
        }
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            ::close(fd);
            continue;
        }
        directory_ = directory;
        lock_ = fd;
        return true;
    }
    *error = "every place for the files of " + image + " is taken (" + base + ")";
    return false;
}

}  // namespace tollvane
