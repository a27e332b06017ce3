#include "platform/base/file_access.h"

#include <acl/libacl.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace tollvane {

namespace {

bool InGroup(gid_t group) {
    if (::getegid() == group) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

// The three permission bits by which the old file let this user at it.
mode_t OwnAccess(const struct stat& old) {
    if (::geteuid() == old.st_uid) {
        return (old.st_mode >> 6) & 7;
    }
    if (InGroup(old.st_gid)) {
        return (old.st_mode >> 3) & 7;
    }
    return old.st_mode & 7;
}

std::string UserName(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry != nullptr ? entry->pw_name : std::to_string(user);
}

std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The permission bits for the new file, owned by this user (and in the old group when
// `groupKept`): each class no wider than what it could do before.
mode_t NarrowedMode(const struct stat& old, bool groupKept) {
    const mode_t other = old.st_mode & 7;
    const mode_t group = groupKept ? (old.st_mode >> 3) & 7 : ((old.st_mode >> 3) & other & 7);
    return (old.st_mode & S_ISVTX) | OwnAccess(old) << 6 | group << 3 | other;
}

// An access control list with entries beyond the permission bits, which the new file needs.
bool KeepAccessList(int from, int to, std::string& why) {
    acl_t list = ::acl_get_fd(from);
    if (list == nullptr) {
        return errno == ENOTSUP || errno == ENOSYS;  // a file system without them: none to keep
    }
    bool kept = true;
    if (::acl_equiv_mode(list, nullptr) == 1 && ::acl_set_fd(to, list) != 0) {
        why = std::string("its access control list cannot be kept: ") + std::strerror(errno);
        kept = false;
    }
    ::acl_free(list);
    return kept;
}

// Every extended attribute but the access control lists, which KeepAccessList gives.
bool KeepAttributes(int from, int to, std::string& why) {
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0) {
        return size == 0 || errno == ENOTSUP;
    }
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = ::flistxattr(from, names.data(), names.size());
    std::vector<char> value;
    for (ssize_t at = 0; at < listed;) {
        const std::string_view name(names.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (name.starts_with("system.posix_acl_")) {
            continue;
        }
        const std::string key(name);
        const ssize_t length = ::fgetxattr(from, key.c_str(), nullptr, 0);
        value.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        const ssize_t got =
            length < 0 ? -1 : ::fgetxattr(from, key.c_str(), value.data(), value.size());
        if (got < 0 ||
            ::fsetxattr(to, key.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) {
            why = "its extended attribute " + key + " cannot be kept: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

bool KeepAccess(int from, const struct stat& old, int to, std::string& note, std::string& why) {
    note.clear();
    mode_t mode = old.st_mode & 07777;
    // The owner first: changing it may clear the set-id bits, which the mode then restores.
    if (::fchown(to, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) {
            why = std::strerror(errno);
            return false;
        }
        const bool groupKept = ::fchown(to, static_cast<uid_t>(-1), old.st_gid) == 0;
        mode = NarrowedMode(old, groupKept);
        note = "its owner " + UserName(old.st_uid) + " could not be kept: it now belongs to " +
               UserName(::geteuid()) + ", with mode " + OctalMode(mode);
    }
    if (!KeepAccessList(from, to, why) || !KeepAttributes(from, to, why)) {
        return false;
    }
    // After the access control list, whose owner, mask and other entries the bits then set.
    if (::fchmod(to, mode) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tollvane
