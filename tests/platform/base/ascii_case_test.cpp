#include "platform/base/ascii_case.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <filesystem>
#include <string>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"
#include "platform/base/wildcard.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane {
namespace {

using testing::TempPrefix;

// Only "A" to "Z" and "a" to "z" have a case; every other byte, 0x80 to 0xFF included, stands
// for itself.
TEST(PathCase, FoldsAsciiLettersOnly) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool upper = byte >= 'A' && byte <= 'Z';
        const bool lower = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(IsAsciiLetter(c), upper || lower) << byte;
        EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(byte + 32) : c) << byte;
        EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    }
    EXPECT_TRUE(EqualsIgnoringCase("Config.Sys", "CONFIG.SYS"));
    EXPECT_FALSE(EqualsIgnoringCase("\xC4NDERN", "\xE4NDERN"));
    EXPECT_FALSE(MatchesWildcard("\xC4*", "\xE4NDERN.SYS"));
    EXPECT_TRUE(MatchesWildcard("x\xC4*", "X\xC4NDERN.SYS"));
}

// The desktop program runs in the user's locale. In a single-byte one such as Latin-1 the C
// library takes "\xC4" and "\xE4" for one letter in two cases; names, drive letters and
// patterns must not.
class PathCaseUnderLatin1 : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"de_DE.ISO-8859-1", "de_DE.iso88591", "en_US.ISO-8859-1",
                                 "en_US.iso88591", "fr_FR.ISO-8859-1", "de_DE", "en_US"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::tolower(0xC4) == 0xE4) {
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no Latin-1 locale is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(PathCaseUnderLatin1, NonAsciiBytesStayDistinct) {
    EXPECT_FALSE(EqualsIgnoringCase("\xC4NDERN", "\xE4NDERN"));
    EXPECT_FALSE(MatchesWildcard("\xC4*.SYS", "\xE4NDERN.SYS"));
    EXPECT_TRUE(MatchesWildcard("*.sys", "\xC4NDERN.SYS"));

    // Not a drive letter, whatever the locale calls a letter.
    EXPECT_FALSE(DriveLetterOf("\xC4:\\CONFIG.SYS"));
    EXPECT_EQ(DriveLetterOf("c:\\CONFIG.SYS"), 'C');

    TempPrefix temp;
    const fs::path driveC = temp.MapDrive("c", temp.prefix() / "drive_c", "../drive_c");
    TempPrefix::Write(driveC / "\xC4NDERN.SYS", "x");
    const std::string canonical = fs::canonical(driveC).string();
    EXPECT_EQ(ResolveHostPath("C:\\\xC4ndern.sys"), canonical + "/\xC4NDERN.SYS");
    // Another file, under the name as typed.
    EXPECT_EQ(ResolveHostPath("C:\\\xE4NDERN.SYS"), canonical + "/\xE4NDERN.SYS");

    TempPrefix::Write(temp.root() / "tollvane.ini", "[system]\nboot_drive = \xE4\n");
    EXPECT_EQ(LoadPrefixSettingsFrom((temp.root() / "tollvane.ini").string()).bootDrive, 'C');
}

}  // namespace
}  // namespace tollvane
