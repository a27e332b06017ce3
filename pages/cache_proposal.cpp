/*
 * Derives cache proposals from the memory size and the drive map that the system reports.
 */
#include "pages/cache_proposal.h"

#include "platform/base_services.h"

std::string ProposedCacheSize(ULONG memoryBytes) {
    // Both divisions round down, so less than 20 KB gives "0".
    return std::to_string(memoryBytes / 1024 / 20);
}

std::string DriveLettersFromC(ULONG driveMap) {
    std::string letters;
    for (int drive = 'C' - 'A'; drive <= 'Z' - 'A'; ++drive) {
        // Bit 2 stands for C: a map of 0xD gives "CD", leaving out A.
        if ((driveMap >> drive) & 1u) {
            letters += static_cast<char>('A' + drive);
        }
    }
    return letters;
}

bool PresentDriveLetters(std::string& letters) {
    ULONG current = 0;
    ULONG map = 0;
    if (DosQueryCurrentDisk(&current, &map) != NO_ERROR) {
        return false;
    }
    letters = DriveLettersFromC(map);
    return true;
}
