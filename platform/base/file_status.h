#pragma once
// What the base services report of a host file: its OS/2 attributes, dates and sizes, and the
// OS/2 error for a path that cannot be reached.

#include <sys/stat.h>

#include <string>

#include "platform/base_services.h"

namespace tollvane {

// The OS/2 attributes of a host file. A directory is FILE_DIRECTORY; anything that is neither
// a directory nor a regular file (device, pipe, socket) is FILE_SYSTEM; a name beginning with
// "." is FILE_HIDDEN, as the host hides it; a file that its owner may not write is
// FILE_READONLY.
ULONG AttributesOf(const struct stat& info, const std::string& name);

// Dates, times, sizes and attributes of `info` (sizes saturated at 4294967295; dates before
// 1980, which OS/2 cannot hold, as 1 January 1980). The host keeps no creation time: the last
// write stands for it.
FILESTATUS3 StatusOf(const struct stat& info, const std::string& name);

// The OS/2 error for a failed look-up of `hostPath` with errno `error`: ERROR_FILE_NOT_FOUND
// when only the last component is missing, ERROR_PATH_NOT_FOUND when a directory on the way is,
// ERROR_ACCESS_DENIED when the host refuses.
APIRET ErrorForMissing(const std::string& hostPath, int error);

}  // namespace tollvane
