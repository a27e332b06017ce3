// The drive letter table: its CRC, its entries, and where it is looked for.

#include "platform/images/dlat.h"

#include <gtest/gtest.h>

#include "tests/support/dlat_sector.h"

namespace tollvane {
namespace {

using testing::BitwiseDlatCrc;
using testing::DlatSector;
using testing::PutU32;
using testing::Sector;

Sector PatternSector() {
    Sector sector{};
    for (std::size_t i = 0; i < sector.size(); ++i) {
        sector[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
    }
    PutU32(sector, 0, kDlatSignature1);
    PutU32(sector, 4, kDlatSignature2);
    return sector;
}

// The table values were computed once with Python's zlib.crc32 (which inverts at the end, so
// the value here is its result XOR 0xFFFFFFFF), over the sector with its CRC field as 0.
TEST(DlatCrc, AgreesWithTheTableValuesAndABitwiseCrcWhateverTheCrcFieldHolds) {
    Sector pattern = PatternSector();
    EXPECT_EQ(DlatCrc(pattern), 0xE46146B6u);
    EXPECT_EQ(BitwiseDlatCrc(pattern), 0xE46146B6u);
    PutU32(pattern, kDlatCrcOffset, 0xDEADBEEF);
    EXPECT_EQ(DlatCrc(pattern), 0xE46146B6u);

    Sector signaturesOnly{};
    PutU32(signaturesOnly, 0, kDlatSignature1);
    PutU32(signaturesOnly, 4, kDlatSignature2);
    EXPECT_EQ(DlatCrc(signaturesOnly), 0xC474936Au);
}

TEST(ReadDlat, ReadsEachEntryByItsFieldsAndTellsWhetherTheCrcMatches) {
    Sector sector =
        DlatSector({{41023, 90049, 'C', "ARCAOS"}, {63, 39938, 'e', ""}, {9, 9, 0, ""}});
    std::optional<DlatTable> table = ReadDlat(sector);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->crcMatches);
    EXPECT_EQ(table->sectorsPerTrack, 63u);
    EXPECT_EQ(table->entries[0].start, 41023u);
    EXPECT_EQ(table->entries[0].size, 90049u);
    EXPECT_EQ(table->entries[0].letter, 'C');
    EXPECT_EQ(table->entries[0].volumeName, "ARCAOS");
    EXPECT_EQ(table->entries[1].letter, 'E');  // a small letter reads as a capital
    EXPECT_EQ(table->entries[2].letter, 0);    // hidden
    EXPECT_EQ(table->entries[3].size, 0u);     // an empty slot

    sector[70] ^= 1;  // one bit of an entry changed after the CRC was taken
    table = ReadDlat(sector);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->crcMatches);
}

TEST(ReadDlat, RefusesASectorWithoutBothSignatures) {
    for (std::size_t at : {0u, 4u}) {
        Sector sector = DlatSector({{63, 100, 'C', ""}});
        sector[at] ^= 0xFF;
        EXPECT_FALSE(ReadDlat(sector)) << "signature at " << at;
    }
    EXPECT_FALSE(ReadDlat(Sector{}));
}

TEST(DlatCandidates, AreTheLastSectorOfTheTrackFor63Then127Then255SectorsPerTrack) {
    EXPECT_EQ(DlatCandidates(0), (std::array<std::uint64_t, 3>{62, 126, 254}));
    EXPECT_EQ(DlatCandidates(40960), (std::array<std::uint64_t, 3>{41022, 41086, 41214}));
}

}  // namespace
}  // namespace tollvane
