// The profile operations: TOLV.INI in the program's INI text format (platform/base/ini_text.h).
// Every query reads the file afresh and every write replaces it whole, through the one atomic
// replace, under the file's lock, so no file stays open between calls, changes made by hand or
// by another copy of the program meanwhile are neither missed nor lost, and the file keeps its
// owner, group and permission bits.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/base/atomic_file.h"
#include "platform/base/blanks.h"
#include "platform/base/host_drives.h"
#include "platform/base/ini_text.h"
#include "platform/base_services.h"

namespace {

std::mutex profilesMutex;
std::map<HINI, std::string> openProfiles;  // handle -> host path of the file
HINI nextProfile = 1;                      // 0 is HINI_PROFILE

std::optional<std::string> ProfilePath(HINI profile) {
    std::lock_guard<std::mutex> lock(profilesMutex);
    auto it = openProfiles.find(profile);
    if (it == openProfiles.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> QueryValue(HINI profile, const std::string& application,
                                      const std::string& key) {
    std::optional<std::string> path = ProfilePath(profile);
    if (!path) {
        return std::nullopt;
    }
    std::optional<std::string> text = tollvane::ReadWholeFile(*path);
    if (!text) {
        return std::nullopt;
    }
    return tollvane::FindIniValue(*text, application, key);
}

std::string CutTo(std::string text, ULONG size) {
    std::size_t keep = size == 0 ? 0 : static_cast<std::size_t>(size) - 1;
    if (text.size() > keep) {
        text.resize(keep);
    }
    return text;
}

// Whether a profile may live at `hostPath`: an existing file must be readable; a missing one
// needs a directory that can take it.
bool UsableProfilePath(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0) {
        return S_ISREG(info.st_mode) && tollvane::ReadWholeFile(hostPath).has_value();
    }
    if (errno != ENOENT) {
        return false;
    }
    std::filesystem::path parent = std::filesystem::path(hostPath).parent_path();
    std::string directory = parent.empty() ? std::string(".") : parent.string();
    struct stat dirInfo {};
    return ::stat(directory.c_str(), &dirInfo) == 0 && S_ISDIR(dirInfo.st_mode) &&
           ::access(directory.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

HINI PrfOpenProfile(HAB /*anchor*/, const std::string& fileName) {
    if (fileName.empty()) {
        return NULLHANDLE;
    }
    std::optional<std::string> host = tollvane::ResolveHostPath(fileName);
    if (!host || !UsableProfilePath(*host)) {
        return NULLHANDLE;
    }
    std::lock_guard<std::mutex> lock(profilesMutex);
    HINI handle = nextProfile++;
    openProfiles.emplace(handle, *host);
    return handle;
}

std::string PrfQueryProfileString(HINI profile, const std::string& application,
                                  const std::string& key, const std::string& defaultValue,
                                  ULONG size) {
    std::optional<std::string> value = QueryValue(profile, application, key);
    return CutTo(value ? *value : defaultValue, size);
}

LONG PrfQueryProfileInt(HINI profile, const std::string& application, const std::string& key,
                        LONG defaultValue) {
    std::optional<std::string> value = QueryValue(profile, application, key);
    if (!value) {
        return defaultValue;
    }
    // Leading blanks, a sign and the digits that follow, as the system reads them; a value
    // without digits reads as 0.
    std::size_t i = 0;
    while (i < value->size() && tollvane::IsBlank((*value)[i])) {
        ++i;
    }
    bool negative = false;
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) {
        negative = (*value)[i] == '-';
        ++i;
    }
    long long number = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        number = number * 10 + ((*value)[i] - '0');
        if (number > 2147483648LL) {
            number = 2147483648LL;
        }
    }
    if (negative) {
        number = -number;
    }
    if (number > INT32_MAX) {
        return INT32_MAX;
    }
    return static_cast<LONG>(number < INT32_MIN ? INT32_MIN : number);
}

BOOL PrfWriteProfileString(HINI profile, const std::string& application, const std::string& key,
                           const std::string& value) {
    std::optional<std::string> path = ProfilePath(profile);
    if (!path) {
        return FALSE;
    }
    // Read and replaced under the file's lock, so that two copies of the program saving at once
    // each keep the other's key.
    tollvane::FileLock lock;
    std::string text;
    tollvane::FileStamp stamp;  // none yet: the first write creates the file
    switch (lock.Take(*path)) {
        case tollvane::LockOutcome::Locked:
            if (!tollvane::ReadToEnd(lock.fd(), text)) {
                return FALSE;  // what cannot be read is not overwritten
            }
            stamp = lock.stamp();
            break;
        case tollvane::LockOutcome::Missing:
            break;
        case tollvane::LockOutcome::CannotOpen:
        case tollvane::LockOutcome::Busy:
            return FALSE;
    }
    std::optional<std::string> changed = tollvane::SetIniValue(text, application, key, value);
    if (!changed) {
        return FALSE;
    }
    if (*changed == text) {
        return TRUE;
    }
    return tollvane::ReplaceFileBytes(*path, stamp, *changed).outcome ==
                   tollvane::ReplaceOutcome::Replaced
               ? TRUE
               : FALSE;
}

BOOL PrfCloseProfile(HINI profile) {
    std::lock_guard<std::mutex> lock(profilesMutex);
    return openProfiles.erase(profile) != 0 ? TRUE : FALSE;
}
