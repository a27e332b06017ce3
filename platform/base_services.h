#pragma once
// The base services and the profile operations: system values, drives, path queries, the file
// search, date and time, and the program's profile. OS/2 paths resolve through the host drives
// (platform/base/host_drives.h).

#include <string>

#include "platform/os2_types.h"

// Return codes.
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_INVALID_DRIVE = 15;
inline constexpr APIRET ERROR_NO_MORE_FILES = 18;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;

// DosQuerySysInfo indexes.
inline constexpr ULONG QSV_BOOT_DRIVE = 5;
inline constexpr ULONG QSV_TOTPHYSMEM = 17;

// Fills `buffer` (of `size` bytes) with one 4-byte unsigned value per index from `first` to
// `last`. Answers ERROR_INVALID_PARAMETER for an unknown index and ERROR_BUFFER_OVERFLOW when
// the buffer is too small.
APIRET DosQuerySysInfo(ULONG first, ULONG last, void* buffer, ULONG size);

// The current drive (1 for A) and the map of the drives that the drive table maps (bit 0 for A).
APIRET DosQueryCurrentDisk(ULONG* drive, ULONG* map);

// Path information.
inline constexpr ULONG FIL_STANDARD = 1;

struct FDATE {
    USHORT day = 0, month = 0, year = 0;  // year counted from 1980
};
struct FTIME {
    USHORT twosecs = 0, minutes = 0, hours = 0;
};
struct FILESTATUS3 {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile = 0;
    ULONG cbFileAlloc = 0;
    ULONG attrFile = 0;
};

// 0 when the path exists; ERROR_FILE_NOT_FOUND when its last component is missing;
// ERROR_PATH_NOT_FOUND when a directory on the way is missing; ERROR_INVALID_DRIVE for a drive
// that the table does not map.
APIRET DosQueryPathInfo(const std::string& path, ULONG level, void* buffer, ULONG size);

// File attributes and the file search.
inline constexpr ULONG FILE_NORMAL = 0x0000;
inline constexpr ULONG FILE_READONLY = 0x0001;
inline constexpr ULONG FILE_HIDDEN = 0x0002;
inline constexpr ULONG FILE_SYSTEM = 0x0004;
inline constexpr ULONG FILE_DIRECTORY = 0x0010;
inline constexpr ULONG FILE_ARCHIVED = 0x0020;
inline constexpr HDIR HDIR_CREATE = static_cast<HDIR>(-1);

struct FILEFINDBUF3 {
    FILESTATUS3 status;
    std::string achName;  // the name found, without its directory
};

// Searches for `pattern` ("*" and "?" in its last component match without regard to case).
// Only entries whose attributes lie within `attributes` are found, so FILE_NORMAL finds only
// ordinary files. `*count` is the number of entries wanted on entry and found on return.
APIRET DosFindFirst(const std::string& pattern, HDIR* dir, ULONG attributes, FILEFINDBUF3* result,
                    ULONG size, ULONG* count, ULONG level);
APIRET DosFindClose(HDIR dir);

// Removes a file.
APIRET DosDelete(const std::string& path);

// The local date and time.
struct DATETIME {
    UCHAR hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    UCHAR day = 0, month = 0;
    USHORT year = 0;
    SHORT timezone = 0;
    UCHAR weekday = 0;
};
APIRET DosGetDateTime(DATETIME* dateTime);

// The profile. A null profile handle (HINI_PROFILE) stands for the system's shared profiles,
// which hold none of the program's keys.
HINI PrfOpenProfile(HAB anchor, const std::string& fileName);
// The value of `key` under `application`, at most size - 1 characters; `defaultValue` (cut
// likewise) when the key or the profile is absent.
std::string PrfQueryProfileString(HINI profile, const std::string& application,
                                  const std::string& key, const std::string& defaultValue,
                                  ULONG size);
// The value of `key` read as a decimal integer, or `defaultValue` when the key is absent.
LONG PrfQueryProfileInt(HINI profile, const std::string& application, const std::string& key,
                        LONG defaultValue);
BOOL PrfWriteProfileString(HINI profile, const std::string& application, const std::string& key,
                           const std::string& value);
BOOL PrfCloseProfile(HINI profile);
