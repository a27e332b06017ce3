#pragma once
// Runs part of a test as a user without privileges: in a forked process, as "nobody" when the
// test runs as root (CI does), else as the user running it. Root passes every permission check,
// so a test of what an ordinary user meets drops its privileges first.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace test_support {

// The user and group that RunUnprivileged runs as; nullopt (with the reason) when root cannot
// become one.
struct Unprivileged {
    uid_t uid;
    gid_t gid;
};
inline std::optional<Unprivileged> UnprivilegedUser(std::string& whyNot) {
    if (::geteuid() != 0) {
        return Unprivileged{::geteuid(), ::getegid()};
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        whyNot = "running as root, and there is no user \"nobody\" to drop privileges to";
        return std::nullopt;
    }
    return Unprivileged{nobody->pw_uid, nobody->pw_gid};
}

// Runs `body` in a child process as that user; its result (0 for success) is the child's exit
// status, -1 when the child did not end normally or could not drop its privileges.
inline int RunUnprivileged(const Unprivileged& user, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            ::_exit(255);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace test_support
