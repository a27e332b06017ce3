// DosQuerySysInfo and DosQueryCurrentDisk: the system values that the prefix settles.

#include <cstring>
#include <vector>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"
#include "platform/base_services.h"

// Collects all values before touching the buffer, so a failed call leaves it unchanged. One
// unknown index fails the whole range: 5 to 17 stops at 6.
APIRET DosQuerySysInfo(ULONG first, ULONG last, void* buffer, ULONG size) {
    if (buffer == nullptr || first == 0 || first > last) {
        return ERROR_INVALID_PARAMETER;
    }
    const tollvane::PrefixSettings settings = tollvane::LoadPrefixSettings();
    std::vector<ULONG> values;
    for (ULONG index = first; index <= last; ++index) {
        switch (index) {
            case QSV_BOOT_DRIVE:
                // Drives count from 1, so 'C' gives 3.
                values.push_back(static_cast<ULONG>(settings.bootDrive - 'A' + 1));
                break;
            case QSV_TOTPHYSMEM:
                values.push_back(settings.memoryBytes);
                break;
            default:
                return ERROR_INVALID_PARAMETER;
        }
        if (index == last) {
            break;  // the loop must end even when `last` is the largest index there is
        }
    }
    // Checked after the indexes, so an unknown index is reported even when the buffer is also too
    // small.
    if (static_cast<unsigned long long>(size) < values.size() * sizeof(ULONG)) {
        return ERROR_BUFFER_OVERFLOW;
    }
    // Copied as bytes, as the caller's buffer need not be aligned for ULONG.
    std::memcpy(buffer, values.data(), values.size() * sizeof(ULONG));
    return NO_ERROR;
}

// Both pointers are required, and both are checked before either is written.
APIRET DosQueryCurrentDisk(ULONG* drive, ULONG* map) {
    if (drive == nullptr || map == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *drive = static_cast<ULONG>(tollvane::CurrentDriveLetter() - 'A' + 1);
    *map = tollvane::MappedDriveMap();
    return NO_ERROR;
}
