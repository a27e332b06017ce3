#pragma once
// What the cache pages' Optimize proposes from the machine: a cache of one twentieth of the
// installed memory, and autocheck of every drive present from C to Z (A and B are diskette
// drives, which are never checked at start-up).

#include <string>

#include "platform/os2_types.h"

// One twentieth of `memoryBytes` counted in whole kilobytes, in decimal: 819 for 16 MB.
std::string ProposedCacheSize(ULONG memoryBytes);

// The letters of the drives in `driveMap` (bit 0 for A up to bit 25 for Z) from C to Z, in
// alphabetical order.
std::string DriveLettersFromC(ULONG driveMap);

// The drive letters from C to Z of the drives present; false, leaving `letters` alone, when the
// system cannot tell them.
bool PresentDriveLetters(std::string& letters);
