// The drive letters that OS/2 gives a disk's partitions, with and without a drive letter table.

#include "platform/images/image_letters.h"

#include <gtest/gtest.h>

#include <map>

namespace tollvane {
namespace {

// `system` sets both signs of an OS/2 system, the CONFIG.SYS and the OS/2 directory. `configOnly`
// sets the first alone, as on a DOS partition, which must not be taken for a system.
PartitionFacts Partition(int number, const std::string& fileSystem, bool system = false,
                         bool configOnly = false) {
    PartitionFacts facts;
    facts.number = number;
    facts.fileSystem = fileSystem;
    facts.configSys = system || configOnly;
    facts.os2Directory = system;
    return facts;
}

// Changes its own copy of the facts, so it can wrap a Partition() call inside a table of cases.
// Letter 0 means listed but hidden, which differs from not being listed at all.
PartitionFacts InDlat(PartitionFacts facts, char letter) {
    facts.inDlat = true;
    facts.dlatLetter = letter;
    return facts;
}

// "1=D 5=C" for each partition that has a letter.
std::string Letters(const DiskLetters& disk) {
    std::string text;
    // Partitions without a letter leave no trace in the text, so an expected "1=D 3=C" also states
    // that partition 2 got none.
    for (const LetterAssignment& assigned : disk.partitions) {
        if (assigned.letter) {
            text += (text.empty() ? "" : " ") + std::to_string(assigned.number) + "=" +
                    std::string(1, *assigned.letter);
        }
    }
    return text;
}

// `dlat` says whether the disk has a drive letter table; an empty `boot` means that no partition
// can be booted.
struct Case {
    const char* what;
    std::vector<PartitionFacts> partitions;
    bool dlat;
    std::string letters;
    std::optional<int> boot;
};

TEST(AssignLetters, FollowTheTableOrElseTheSystemPartitionAndTableOrder) {
    // Without a table, C goes to the first system, or else to the first volume OS/2 reads, and the
    // rest count up from D. In the second case partition 3 takes C, 1 gets D, ext4 is passed over,
    // and 5 and 6 get E and F. With a table its letters stand, and the system matters only for the
    // boot partition when no C is listed.
    const std::vector<Case> cases = {
        {"a DOS CONFIG.SYS alone does not make C; the logical OS/2 partition does",
         {Partition(1, "vfat", false, true), Partition(5, "jfs", true)},
         false,
         "1=D 5=C",
         5},
        {"the others follow in table order, primaries first, other file systems passed over",
         {Partition(1, "hpfs"), Partition(2, "ext4"), Partition(3, "vfat", true),
          Partition(5, "jfs"), Partition(6, "hpfs")},
         false,
         "1=D 3=C 5=E 6=F",
         3},
        {"without a system the first OS/2 volume is C",
         {Partition(1, "ntfs"), Partition(2, "vfat"), Partition(5, "hpfs")},
         false,
         "2=C 5=D",
         2},
        {"the first of two systems is C",
         {Partition(1, "hpfs", true), Partition(5, "jfs", true)},
         false,
         "1=C 5=D",
         1},
        {"the table's letters, C the boot partition, even where another holds a system",
         {InDlat(Partition(1, "vfat", true), 'E'), InDlat(Partition(5, "jfs", true), 'C')},
         true,
         "1=E 5=C",
         5},
        {"hidden and unlisted partitions get none",
         {InDlat(Partition(1, "hpfs"), 0), Partition(5, "jfs"), InDlat(Partition(6, "jfs"), 'C')},
         true,
         "6=C",
         6},
        {"a table without C: the boot partition is the one that holds the system",
         {InDlat(Partition(1, "hpfs"), 'D'), InDlat(Partition(5, "jfs", true), 'G')},
         true,
         "1=D 5=G",
         5},
        {"nothing OS/2 reads", {Partition(1, "ext4"), Partition(2, "swap")}, false, "", {}},
    };
    for (const Case& c : cases) {
        const DiskLetters disk = AssignLetters(c.partitions, c.dlat);
        EXPECT_EQ(Letters(disk), c.letters) << c.what;
        EXPECT_EQ(disk.bootPartition, c.boot) << c.what;
    }
}

TEST(AssignLetters, SayWhyAPartitionHasNoLetter) {
    // Partition 2 is missing from the table too, yet the reason given is its file system, so that
    // check takes precedence. Partitions without a letter keep their place in the result, which
    // the indexes below rely on.
    const DiskLetters disk = AssignLetters(
        {InDlat(Partition(1, "hpfs"), 0), Partition(2, "ext4"), Partition(5, "jfs")}, true);
    EXPECT_EQ(disk.partitions[0].why, "hidden by the drive letter table");
    EXPECT_EQ(disk.partitions[1].why, "not a file system that OS/2 reads");
    EXPECT_EQ(disk.partitions[2].why, "not in the drive letter table");
}

}  // namespace
}  // namespace tollvane
