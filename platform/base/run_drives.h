#pragma once
// Drives mapped for one run of the program (`tollvane --drive D=/mnt/os2boot`): a mounted
// partition or a directory of files reached as a drive without changing the prefix's drive
// table. The run gets a drive table of its own in a temporary directory, holding the prefix's
// drives and the ones given, each a link to its host directory, and the prefix's settings file;
// $TOLLVANE_PREFIX names it for the run. The prefix itself stays exactly as it is.

#include <optional>
#include <string>
#include <vector>

struct DriveMapping {
    char letter = 'C';      // in upper case
    std::string directory;  // an absolute host path
};

// "D=/mnt/os2boot" or "d:=DIR" (a relative DIR is taken from the working directory). nullopt,
// with what is wrong in `error`, for another form, a letter beyond A to Z or a DIR that is not a
// directory.
std::optional<DriveMapping> ParseDriveMapping(const std::string& text, std::string* error);

// Sets up the run's drive table from the prefix now in force (which must exist) and points
// $TOLLVANE_PREFIX at it. Returns the run's prefix directory, or nullopt with the reason.
std::optional<std::string> MapDrivesForThisRun(const std::vector<DriveMapping>& drives,
                                               std::string* error);

// Removes the run's prefix (its links only: the drives' files are never touched) and gives
// $TOLLVANE_PREFIX back its value before the run. Does nothing when nothing is mapped.
void UnmapDrivesForThisRun();
