#pragma once
// Drive letter table sectors for tests, laid out byte by byte and given their CRC by a CRC-32
// of the test's own (bit by bit), so that the program's table-driven CRC is checked against a
// second computation.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tollvane::testing {

using Sector = std::array<std::uint8_t, 512>;

inline void PutU32(Sector& sector, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        sector[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Reflected polynomial 0xEDB88320, from 0xFFFFFFFF, not inverted at the end; the CRC field
// (bytes 8 to 11) counts as 0.
inline std::uint32_t BitwiseDlatCrc(const Sector& sector) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < sector.size(); ++i) {
        crc ^= (i >= 8 && i < 12) ? 0u : sector[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
        }
    }
    return crc;
}

struct TestDlatEntry {
    std::uint32_t start;
    std::uint32_t size;
    char letter;  // 0 hides the partition
    std::string volumeName;
};

// A table with both signatures, 63 sectors per track, and `entries` in the slots from 0.
inline Sector DlatSector(const std::vector<TestDlatEntry>& entries) {
    Sector sector{};
    PutU32(sector, 0, 0x424D5202);
    PutU32(sector, 4, 0x44464D50);
    PutU32(sector, 32, 63);
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        const std::size_t at = 60 + slot * 60;
        PutU32(sector, at + 4, 0x1000 + static_cast<std::uint32_t>(slot));
        PutU32(sector, at + 8, entries[slot].size);
        PutU32(sector, at + 12, entries[slot].start);
        sector[at + 18] = static_cast<std::uint8_t>(entries[slot].letter);
        for (std::size_t i = 0; i < entries[slot].volumeName.size() && i < 20; ++i) {
            sector[at + 20 + i] = static_cast<std::uint8_t>(entries[slot].volumeName[i]);
        }
    }
    PutU32(sector, 8, BitwiseDlatCrc(sector));
    return sector;
}

}  // namespace tollvane::testing
