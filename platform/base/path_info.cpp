// DosQueryPathInfo and DosDelete: single paths through the host drives.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/file_status.h"
#include "platform/base/host_drives.h"
#include "platform/base_services.h"

using tollvane::ErrorForMissing;
using tollvane::ResolveHostPath;

namespace {

std::string LastName(const std::string& hostPath) {
    return std::filesystem::path(hostPath).filename().string();
}

}  // namespace

APIRET DosQueryPathInfo(const std::string& path, ULONG level, void* buffer, ULONG size) {
    if (level != FIL_STANDARD || buffer == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (size < sizeof(FILESTATUS3)) {
        return ERROR_BUFFER_OVERFLOW;
    }
    if (path.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::optional<std::string> host = ResolveHostPath(path);
    if (!host) {
        return ERROR_INVALID_DRIVE;
    }
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) {
        return ErrorForMissing(*host, errno);
    }
    *static_cast<FILESTATUS3*>(buffer) = tollvane::StatusOf(info, LastName(*host));
    return NO_ERROR;
}

APIRET DosDelete(const std::string& path) {
    if (path.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::optional<std::string> host = ResolveHostPath(path);
    if (!host) {
        return ERROR_INVALID_DRIVE;
    }
    struct stat info {};
    if (::lstat(host->c_str(), &info) != 0) {
        return ErrorForMissing(*host, errno);
    }
    // As on OS/2, a directory is not a file to delete, and a read-only file is protected.
    // A symbolic link is removed itself; what it leads to stays.
    if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0)) {
        return ERROR_ACCESS_DENIED;
    }
    if (::unlink(host->c_str()) != 0) {
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    }
    return NO_ERROR;
}
