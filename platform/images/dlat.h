#pragma once
// OS/2 LVM's drive letter assignment table (DLAT): one sector at the end of the track that holds
// a partition table, naming the drive letter the system gives each partition of that table.
//
// The sector, little endian: two signatures, a CRC-32 of the whole sector taken with its CRC
// field as 0, the disk's serials, flags and geometry, its name, and at offset 60 four entries
// of 60 bytes, each a partition by its start (an absolute sector) and size, its letter (0 for a
// hidden partition) and its volume and partition names.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tollvane {

inline constexpr std::size_t kDlatSectorSize = 512;
inline constexpr std::uint32_t kDlatSignature1 = 0x424D5202;
inline constexpr std::uint32_t kDlatSignature2 = 0x44464D50;
inline constexpr std::size_t kDlatCrcOffset = 8;
inline constexpr std::size_t kDlatEntriesOffset = 60;
inline constexpr std::size_t kDlatEntrySize = 60;

struct DlatEntry {
    std::uint32_t volumeSerial = 0;
    std::uint32_t partitionSerial = 0;
    std::uint32_t size = 0;   // in sectors
    std::uint32_t start = 0;  // the first sector, counted from the start of the disk
    char letter = 0;          // 'C'..'Z' in upper case, 0 when the partition is hidden
    std::string volumeName;
    std::string partitionName;
};

struct DlatTable {
    std::uint32_t sectorsPerTrack = 0;
    bool crcMatches = false;  // a table whose CRC does not match is still used
    std::array<DlatEntry, 4> entries;
};

// The table's CRC: CRC-32 with the reflected polynomial 0xEDB88320, starting from 0xFFFFFFFF
// and not inverted at the end, over the 512 bytes with the CRC field taken as 0.
std::uint32_t DlatCrc(std::span<const std::uint8_t, kDlatSectorSize> sector);

// The table in `sector`, when both signatures are there.
std::optional<DlatTable> ReadDlat(std::span<const std::uint8_t, kDlatSectorSize> sector);

// The sectors to look at for the table of the partition table at `tableSector`: the last sector
// of its track, for 63, 127 and 255 sectors per track, in that order.
std::array<std::uint64_t, 3> DlatCandidates(std::uint64_t tableSector);

}  // namespace tollvane
