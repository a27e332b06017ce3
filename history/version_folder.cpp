#include "history/version_folder.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/atomic_file.h"

namespace tollvane::history {

namespace {

constexpr std::string_view kPathFile = "path";
// Folder names stay well inside the 255 bytes that a name may hold; a longer key keeps its
// end, which names the file, and a hash of the whole path.
constexpr std::size_t kLongestKey = 180;
constexpr std::size_t kKeptKeyEnd = 140;
constexpr int kFolderTries = 10;
constexpr std::string_view kNoHistory = "there is no history yet";

// The path bytes that a folder name may hold as they are; every other byte as %XX.
bool KeptInKey(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string KeyOf(const std::string& hostFile) {
    std::string key;
    for (unsigned char c : hostFile) {
        if (KeptInKey(c)) {
            key += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            key += escaped;
        }
    }
    if (key.size() > kLongestKey) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(hostFile)));
        key = std::string(hash) + "~" + key.substr(key.size() - kKeptKeyEnd);
    }
    return key;
}

std::string FolderName(const std::string& hostFile, int attempt) {
    const std::string base = HistoryDirectory() + "/" + KeyOf(hostFile);
    return attempt == 0 ? base : base + "~" + std::to_string(attempt);
}

// Whether `group` is this user's own private group: the user's primary group, of the user's
// name.
bool PrivateGroup(gid_t gid) {
    const passwd* user = ::getpwuid(::geteuid());
    if (user == nullptr || user->pw_gid != gid) {
        return false;
    }
    const std::string name = user->pw_name;
    const struct group* entry = ::getgrgid(gid);
    return entry != nullptr && name == entry->gr_name;
}

// Why a folder of this user, of status `info`, is not safe to keep versions in; empty when it
// is.
std::string UnsafeWhy(const std::string& folder, const struct stat& info) {
    if (info.st_uid != ::geteuid()) {
        return folder + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    }
    if ((info.st_mode & S_IWOTH) != 0) {
        return folder + " may be written by every user";
    }
    if ((info.st_mode & S_IWGRP) != 0 && !PrivateGroup(info.st_gid)) {
        return folder + " may be written by its group";
    }
    return {};
}

// Why the history's own folder may not be used; empty when it may. `make`: made when missing.
std::string RootRefused(bool make) {
    const std::string root = HistoryDirectory();
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0) {
        if (!make) {
            return std::string(kNoHistory);
        }
        for (std::size_t at = root.find('/', 1); at != std::string::npos;
             at = root.find('/', at + 1)) {
            ::mkdir(root.substr(0, at).c_str(), 0700);
        }
        if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::strerror(errno);
        }
        if (::stat(root.c_str(), &info) != 0) {
            return std::strerror(errno);
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        return root + " is not a folder";
    }
    return UnsafeWhy(root, info);
}

// What the folder's "path" file says; nullopt when it has none (or not a readable one).
std::optional<std::string> FolderFile(const std::string& folder) {
    std::optional<std::string> text = ReadWholeFile(folder + "/" + std::string(kPathFile));
    if (!text || text->empty() || text->back() != '\n') {
        return std::nullopt;
    }
    text->pop_back();
    return text;
}

// Whether the folder holds nothing but, perhaps, an unfinished "path" file or left-over
// temporary files: one that a start could not complete.
bool Unfinished(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name != kPathFile && !name.starts_with("~TV")) {
            empty = false;
        }
    }
    ::closedir(dir);
    return empty && !FolderFile(folder);
}

// Names a folder for `hostFile` by its "path" file. False, with the reason, when that cannot be
// written.
bool NameFolder(const std::string& folder, const std::string& hostFile, std::string& reason) {
    const std::string pathFile = folder + "/" + std::string(kPathFile);
    struct stat info {};
    if (::lstat(pathFile.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(pathFile.c_str());  // an unfinished one: in a folder of ours that only we write
    }
    const ReplaceResult named = CreateFileBytes(pathFile, hostFile + "\n");
    if (named.outcome != ReplaceOutcome::Replaced) {
        reason = named.reason;
        return false;
    }
    return true;
}

enum class Look { Missing, Ours, Unfinished, OtherFile, PassedOver, Refused };

// What stands at `folder` for `hostFile`; `why` for a folder passed over or refused.
Look LookAt(const std::string& folder, const std::string& hostFile, std::string& why) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        return Look::Missing;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = "it is not a folder";
        return Look::PassedOver;
    }
    if (info.st_uid != ::geteuid()) {
        why = "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        return Look::PassedOver;
    }
    const std::optional<std::string> file = FolderFile(folder);
    if (file && *file != hostFile) {
        return Look::OtherFile;
    }
    if (why = UnsafeWhy(folder, info); !why.empty()) {
        return Look::Refused;
    }
    if (!file) {
        return Unfinished(folder) ? Look::Unfinished : Look::OtherFile;
    }
    return Look::Ours;
}

FolderSearch Search(const std::string& hostFile, bool make) {
    FolderSearch search;
    if (search.refused = RootRefused(make); !search.refused.empty()) {
        if (search.refused == kNoHistory) {
            search.refused.clear();  // nothing to read: no versions
        }
        return search;
    }
    for (int attempt = 0; attempt < kFolderTries; ++attempt) {
        const std::string folder = FolderName(hostFile, attempt);
        std::string why;
        switch (LookAt(folder, hostFile, why)) {
            case Look::Ours:
                search.folder = folder;
                return search;
            case Look::Refused:
                search.refused = why;
                return search;
            case Look::PassedOver:
                search.passedOver.push_back({folder, why});
                continue;
            case Look::OtherFile:
                continue;
            case Look::Unfinished:
                if (make && NameFolder(folder, hostFile, search.refused)) {
                    search.folder = folder;
                }
                return search;
            case Look::Missing:
                if (!make) {
                    return search;
                }
                if (::mkdir(folder.c_str(), 0700) != 0) {
                    search.refused = std::strerror(errno);
                    return search;
                }
                if (NameFolder(folder, hostFile, search.refused)) {
                    search.folder = folder;
                } else {
                    ::rmdir(folder.c_str());  // a full disk leaves no folder behind
                }
                return search;
        }
    }
    search.refused = "every name for its history folder is taken";
    return search;
}

}  // namespace

std::string HistoryDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/tollvane/history";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/tollvane/history";
}

FolderSearch FindFolder(const std::string& hostFile) {
    return Search(hostFile, false);
}

FolderSearch FindOrMakeFolder(const std::string& hostFile) {
    return Search(hostFile, true);
}

std::string FirstFolderName(const std::string& hostFile) {
    return FolderName(hostFile, 0);
}

namespace {

int OpenLeftoversScopes = 0;
bool LeftoversRemovedInScope = false;

}  // namespace

LeftoversScope::LeftoversScope() {
    ++OpenLeftoversScopes;
}

LeftoversScope::~LeftoversScope() {
    if (--OpenLeftoversScopes == 0) {
        LeftoversRemovedInScope = false;
    }
}

void RemoveLeftoversOfHistory() {
    if (OpenLeftoversScopes > 0) {
        if (LeftoversRemovedInScope) {
            return;
        }
        LeftoversRemovedInScope = true;
    }
    const std::string root = HistoryDirectory();
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            folders.emplace_back(root + "/" + std::string(name));
        }
    }
    ::closedir(dir);
    for (const std::string& folder : folders) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            UnsafeWhy(folder, info).empty()) {
            RemoveAbandonedNewFiles(folder);
        }
    }
}

}  // namespace tollvane::history
