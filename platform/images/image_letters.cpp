/*
 * Turns facts about partitions that the caller has already gathered into drive letters; it reads
 * no disk itself. AssignLetters first makes one result for each partition, so an index means the
 * same partition in the input and in the result, then follows either the table or the rules for a
 * disk without one. Both routes look for the boot partition with SystemPartition, the table route
 * only when no usable partition is called C. Each result gets a reason, with or without a letter.
 */
#include "platform/images/image_letters.h"

namespace tollvane {
namespace {

bool HoldsSystem(const PartitionFacts& partition) {
    return IsOs2FileSystem(partition.fileSystem) && partition.configSys && partition.os2Directory;
}

// The partition that OS/2 boots from when no table says so: the first that holds a system.
std::optional<std::size_t> SystemPartition(const std::vector<PartitionFacts>& partitions) {
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        if (HoldsSystem(partitions[i])) {
            // This is an index into the vector, not the partition's own number; callers look the
            // number up themselves.
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsOs2FileSystem(const std::string& fileSystem) {
    return fileSystem == "hpfs" || fileSystem == "jfs" || fileSystem == "vfat" ||
           fileSystem == "msdos";
}

DiskLetters AssignLetters(const std::vector<PartitionFacts>& partitions, bool haveDlat) {
    DiskLetters disk;
    for (const PartitionFacts& partition : partitions) {
        disk.partitions.push_back({partition.number, std::nullopt, ""});
    }
    if (haveDlat) {
        for (std::size_t i = 0; i < partitions.size(); ++i) {
            LetterAssignment& assigned = disk.partitions[i];
            const PartitionFacts& partition = partitions[i];
            // The file system is tested before the table, so a partition OS/2 cannot read gets no
            // letter even if the table names one.
            if (!IsOs2FileSystem(partition.fileSystem)) {
                assigned.why = "not a file system that OS/2 reads";
            } else if (!partition.inDlat) {
                assigned.why = "not in the drive letter table";
            } else if (partition.dlatLetter == 0) {
                assigned.why = "hidden by the drive letter table";
            } else {
                assigned.letter = partition.dlatLetter;
                assigned.why = "drive letter table";
                if (partition.dlatLetter == 'C' && !disk.bootPartition) {
                    disk.bootPartition = partition.number;
                }
            }
        }
        // The boot partition found here keeps its table letter: a system on a partition lettered D
        // boots as D.
        if (!disk.bootPartition) {
            if (const std::optional<std::size_t> system = SystemPartition(partitions)) {
                disk.bootPartition = partitions[*system].number;
            }
        }
        return disk;
    }
    // Without a table: C for the partition that holds the system (else the first that OS/2
    // reads), then the others in table order.
    std::optional<std::size_t> boot = SystemPartition(partitions);
    // Does nothing when a system was found.
    for (std::size_t i = 0; !boot && i < partitions.size(); ++i) {
        if (IsOs2FileSystem(partitions[i].fileSystem)) {
            boot = i;
        }
    }
    // For hpfs without a system, an unreadable partition and jfs with a system, the letters are D,
    // none and C.
    char next = 'D';
    for (std::size_t i = 0; i < partitions.size(); ++i) {
        LetterAssignment& assigned = disk.partitions[i];
        if (!IsOs2FileSystem(partitions[i].fileSystem)) {
            assigned.why = "not a file system that OS/2 reads";
        } else if (boot && i == *boot) {
            assigned.letter = 'C';
            assigned.why = HoldsSystem(partitions[i]) ? "holds the system" : "first OS/2 volume";
            disk.bootPartition = partitions[i].number;
        } else if (next <= 'Z') {
            assigned.letter = next++;
            assigned.why = "table order";
        } else {
            assigned.why = "no letter left";
        }
    }
    return disk;
}

}  // namespace tollvane
