#pragma once
// The drive letters that OS/2 gives the partitions of a disk, and which of them it boots from.
//
// With a drive letter assignment table (platform/images/dlat.h), each partition has the letter
// its entry names (none when hidden), and the boot partition is the one it calls C. Without
// one, as on Warp 3 and 4 disks: C is the first partition, primary or logical in table order,
// that holds an OS/2 system (CONFIG.SYS and an OS2 directory in its root), and the other
// partitions of a file system OS/2 reads follow as D, E and so on in table order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tollvane {

struct PartitionFacts {
    int number = 0;           // as fdisk numbers them: 1 to 4 primary, 5 and up logical
    std::uint64_t start = 0;  // in sectors
    std::uint64_t size = 0;   // in sectors
    std::string fileSystem;   // as the library names it: "jfs", "hpfs", "vfat", ...
    std::string label;
    bool configSys = false;     // its root holds CONFIG.SYS
    bool os2Directory = false;  // its root holds an OS2 directory
    // The entry of a drive letter table that has the partition's start and size.
    bool inDlat = false;
    char dlatLetter = 0;  // 0 when the entry hides the partition
};

// HPFS, JFS and FAT12/16/32.
bool IsOs2FileSystem(const std::string& fileSystem);

struct LetterAssignment {
    int number = 0;
    std::optional<char> letter;
    std::string why;  // "drive letter table", "holds the system", "table order", or why none
};

struct DiskLetters {
    std::vector<LetterAssignment> partitions;  // in the order given
    std::optional<int> bootPartition;          // the number of the partition that is C
};

// `partitions` in table order; `haveDlat` when the disk carries a drive letter table.
DiskLetters AssignLetters(const std::vector<PartitionFacts>& partitions, bool haveDlat);

}  // namespace tollvane
