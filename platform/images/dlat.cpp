/*
 * Decodes a drive letter table from one raw sector and lists the sectors where it may lie.
 * ReadDlat checks both signatures before it reads anything else, then fills a DlatTable from fixed
 * offsets, with DlatCrc computed over the same bytes. Nothing here reads a disk: the caller takes
 * sector numbers from DlatCandidates and passes in the contents.
 */
#include "platform/images/dlat.h"

#include <algorithm>

namespace tollvane {
namespace {

std::uint32_t ReadU32(std::span<const std::uint8_t, kDlatSectorSize> sector, std::size_t at) {
    // Each byte is widened before its shift, since a byte promoted to int could reach the sign bit
    // at << 24. Bytes 02 52 4D 42 give 0x424D5202.
    return static_cast<std::uint32_t>(sector[at]) |
           static_cast<std::uint32_t>(sector[at + 1]) << 8 |
           static_cast<std::uint32_t>(sector[at + 2]) << 16 |
           static_cast<std::uint32_t>(sector[at + 3]) << 24;
}

// A name field: its characters up to the first NUL, without trailing blanks.
std::string ReadName(std::span<const std::uint8_t, kDlatSectorSize> sector, std::size_t at) {
    std::string name;
    // The bound of 20 is tested first, so a name that fills its field needs no NUL.
    for (std::size_t i = at; i < at + 20 && sector[i] != 0; ++i) {
        name.push_back(static_cast<char>(sector[i]));
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            }
            made[i] = value;
        }
        return made;
    }();
    return table;
}

}  // namespace

std::uint32_t DlatCrc(std::span<const std::uint8_t, kDlatSectorSize> sector) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < kDlatSectorSize; ++i) {
        const bool crcField = i >= kDlatCrcOffset && i < kDlatCrcOffset + 4;
        // The stored CRC cannot be part of its own input, so its four bytes count as 0.
        const std::uint8_t byte = crcField ? 0 : sector[i];
        crc = CrcTable()[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

std::optional<DlatTable> ReadDlat(std::span<const std::uint8_t, kDlatSectorSize> sector) {
    if (ReadU32(sector, 0) != kDlatSignature1 || ReadU32(sector, 4) != kDlatSignature2) {
        return std::nullopt;
    }
    DlatTable table;
    table.sectorsPerTrack = ReadU32(sector, 32);
    // A mismatch is only recorded; the entries are read all the same.
    table.crcMatches = ReadU32(sector, kDlatCrcOffset) == DlatCrc(sector);
    for (std::size_t slot = 0; slot < table.entries.size(); ++slot) {
        const std::size_t at = kDlatEntriesOffset + slot * kDlatEntrySize;
        DlatEntry& entry = table.entries[slot];
        entry.volumeSerial = ReadU32(sector, at);
        entry.partitionSerial = ReadU32(sector, at + 4);
        entry.size = ReadU32(sector, at + 8);
        entry.start = ReadU32(sector, at + 12);
        const auto letter = static_cast<char>(sector[at + 18]);
        // 'c' becomes 'C', and a byte that is no ASCII letter becomes 0, the mark of a hidden
        // partition.
        entry.letter = letter >= 'a' && letter <= 'z'   ? static_cast<char>(letter - 'a' + 'A')
                       : letter >= 'A' && letter <= 'Z' ? letter
                                                        : 0;
        entry.volumeName = ReadName(sector, at + 20);
        entry.partitionName = ReadName(sector, at + 40);
    }
    return table;
}

std::array<std::uint64_t, 3> DlatCandidates(std::uint64_t tableSector) {
    // Sectors count from 0, so a table at sector 0 on 63-sector tracks gives 62.
    return {tableSector + 62, tableSector + 126, tableSector + 254};
}

}  // namespace tollvane
