/*
 * Translates the result of a host stat call, or the errno of a failed one, into OS/2 terms.
 * StatusOf fills a whole record from the stat data, taking the flags from AttributesOf, which
 * needs the name as well as the mode. ErrorForMissing may look at the disk again, so its answer
 * reflects the moment of that call.
 */
#include "platform/base/file_status.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tollvane {

namespace {

// The sign is tested before the cast, since a negative value made unsigned would be huge and come
// out as the maximum instead of 0.
ULONG Saturated(long long value) {
    if (value < 0) {
        return 0;
    }
    auto unsignedValue = static_cast<unsigned long long>(value);
    return unsignedValue > std::numeric_limits<ULONG>::max() ? std::numeric_limits<ULONG>::max()
                                                             : static_cast<ULONG>(unsignedValue);
}

void SetDateTime(std::time_t when, FDATE* date, FTIME* time) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        *date = FDATE{1, 1, 0};
        *time = FTIME{};
        return;
    }
    date->day = static_cast<USHORT>(local.tm_mday);
    date->month = static_cast<USHORT>(local.tm_mon + 1);
    // tm_year counts from 1900 and FDATE from 1980, so 2024 arrives as 124 and is stored as 44;
    // the check above keeps this from going negative.
    date->year = static_cast<USHORT>(local.tm_year - 80);
    time->hours = static_cast<USHORT>(local.tm_hour);
    time->minutes = static_cast<USHORT>(local.tm_min);
    // Two-second units: 59 is stored as 29, so an odd second is lost.
    time->twosecs = static_cast<USHORT>(local.tm_sec / 2);
}

}  // namespace

ULONG AttributesOf(const struct stat& info, const std::string& name) {
    ULONG attributes = FILE_NORMAL;
    if (S_ISDIR(info.st_mode)) {
        attributes |= FILE_DIRECTORY;
    } else if (!S_ISREG(info.st_mode)) {
        attributes |= FILE_SYSTEM;
    }
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") {
        attributes |= FILE_HIDDEN;
    }
    if ((info.st_mode & S_IWUSR) == 0) {
        attributes |= FILE_READONLY;
    }
    return attributes;
}

FILESTATUS3 StatusOf(const struct stat& info, const std::string& name) {
    FILESTATUS3 status;
    SetDateTime(info.st_mtime, &status.fdateCreation, &status.ftimeCreation);
    SetDateTime(info.st_atime, &status.fdateLastAccess, &status.ftimeLastAccess);
    SetDateTime(info.st_mtime, &status.fdateLastWrite, &status.ftimeLastWrite);
    bool directory = S_ISDIR(info.st_mode);
    status.cbFile = directory ? 0 : Saturated(static_cast<long long>(info.st_size));
    // st_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096.
    status.cbFileAlloc = directory ? 0 : Saturated(static_cast<long long>(info.st_blocks) * 512);
    status.attrFile = AttributesOf(info, name);
    return status;
}

APIRET ErrorForMissing(const std::string& hostPath, int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOENT: {
            std::error_code ec;
            std::filesystem::path parent = std::filesystem::path(hostPath).parent_path();
            // ENOENT does not tell which component is missing, so the parent decides. An empty
            // parent means a bare name in the working directory.
            if (parent.empty() || std::filesystem::is_directory(parent, ec)) {
                return ERROR_FILE_NOT_FOUND;
            }
            return ERROR_PATH_NOT_FOUND;
        }
        default:  // ENOTDIR (a file on the way), ELOOP, ENAMETOOLONG
            return ERROR_PATH_NOT_FOUND;
    }
}

}  // namespace tollvane
