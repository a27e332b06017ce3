// DosFindFirst and DosFindClose: the file search. A search hands back every match at once, so
// a search handle holds nothing but its own place in the table of open searches.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "platform/base/file_status.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/wildcard.h"
#include "platform/base_services.h"

namespace fs = std::filesystem;

namespace {

// Attributes that keep an entry out of a search unless the search asks for them. Read-only and
// archived files are found whatever the search asks.
constexpr ULONG kExclusiveAttributes = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
// The high byte of a search's attributes names those that a found entry must have.
constexpr ULONG kMustHaveShift = 8;

std::mutex searchesMutex;
std::set<HDIR> openSearches;
HDIR nextSearch = 2;  // 1 is the system's own search handle on OS/2

bool Wanted(ULONG entryAttributes, ULONG searchAttributes) {
    ULONG mustHave = (searchAttributes >> kMustHaveShift) &
                     (kExclusiveAttributes | FILE_READONLY | FILE_ARCHIVED);
    if ((entryAttributes & mustHave) != mustHave) {
        return false;
    }
    return (entryAttributes & kExclusiveAttributes & ~searchAttributes) == 0;
}

}  // namespace

APIRET DosFindFirst(const std::string& pattern, HDIR* dir, ULONG attributes, FILEFINDBUF3* result,
                    ULONG size, ULONG* count, ULONG level) {
    if (dir == nullptr || result == nullptr || count == nullptr || *count == 0 ||
        level != FIL_STANDARD) {
        return ERROR_INVALID_PARAMETER;
    }
    ULONG capacity = static_cast<ULONG>(size / sizeof(FILEFINDBUF3));
    if (capacity == 0) {
        return ERROR_BUFFER_OVERFLOW;
    }
    ULONG wanted = std::min(*count, capacity);
    *count = 0;

    tollvane::PathSplit split = tollvane::SplitLastComponent(pattern);
    if (split.name.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The directory part resolves like any path; "" stands for the working directory and "C:"
    // for the drive's current directory, which "." after them names.
    std::optional<std::string> directory = tollvane::ResolveHostPath(split.directory + ".");
    if (!directory) {
        return ERROR_INVALID_DRIVE;
    }
    struct stat directoryInfo {};
    if (::stat(directory->c_str(), &directoryInfo) != 0) {
        return tollvane::ErrorForMissing(*directory, errno) == ERROR_ACCESS_DENIED
                   ? ERROR_ACCESS_DENIED
                   : ERROR_PATH_NOT_FOUND;
    }
    if (!S_ISDIR(directoryInfo.st_mode)) {
        return ERROR_PATH_NOT_FOUND;
    }

    std::vector<FILEFINDBUF3> found;
    std::error_code ec;
    for (fs::directory_iterator it(*directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!tollvane::MatchesWildcard(split.name, name)) {
            continue;
        }
        struct stat info {};
        if (::stat(it->path().c_str(), &info) != 0) {
            continue;  // a link that leads nowhere names no file
        }
        FILESTATUS3 status = tollvane::StatusOf(info, name);
        if (!Wanted(status.attrFile, attributes)) {
            continue;
        }
        found.push_back(FILEFINDBUF3{status, std::move(name)});
    }
    if (ec && found.empty()) {
        return ec == std::errc::permission_denied ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
    if (found.empty()) {
        return ERROR_NO_MORE_FILES;
    }
    std::sort(found.begin(), found.end(),
              [](const FILEFINDBUF3& a, const FILEFINDBUF3& b) { return a.achName < b.achName; });

    ULONG n = std::min(wanted, static_cast<ULONG>(found.size()));
    for (ULONG i = 0; i < n; ++i) {
        result[i] = std::move(found[i]);
    }
    *count = n;

    std::lock_guard<std::mutex> lock(searchesMutex);
    if (*dir == HDIR_CREATE) {
        while (openSearches.count(nextSearch) != 0 || nextSearch == HDIR_CREATE) {
            ++nextSearch;
        }
        *dir = nextSearch++;
    }
    openSearches.insert(*dir);  // a handle given again starts a new search on it
    return NO_ERROR;
}

APIRET DosFindClose(HDIR dir) {
    std::lock_guard<std::mutex> lock(searchesMutex);
    if (openSearches.erase(dir) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    return NO_ERROR;
}
