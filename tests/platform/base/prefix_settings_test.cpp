/*
 * Checks how settings text becomes a boot drive letter and a memory size, and what stands in when
 * the text gives none. The table test loads one file by its path. The other tests put a directory,
 * a pipe or the default text at tollvane.ini in the prefix and load it without a path, so a
 * TempPrefix has to exist before that call. The fallback is drive C and the host's physical
 * memory.
 */
#include "platform/base/prefix_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace tollvane {
namespace {

using testing::TempPrefix;

TEST(PrefixSettings, ReadsWhatTheFileSettlesAndDefaultsTheRest) {
    const std::uint32_t host = HostPhysicalMemory();
    struct Case {
        const char* text;
        char bootDrive;
        std::uint32_t memory;
    };
    // Sizes take a K, M or G suffix: 64K is 64 * 1024 = 65536. What does not fit 32 bits, such as
    // 8G, stops at 4294967295, while zero and negative sizes count as not set and give the host's
    // memory.
    const Case cases[] = {
        {"", 'C', host},
        {"[system]\nboot_drive = D\nmemory = 16777216\n", 'D', 16777216u},
        {"[System]\nBoot_Drive=e:\nMEMORY=64K\n", 'E', 65536u},
        {"[system]\nmemory = 99999999999999999999999\n", 'C', 4294967295u},
        {"[system]\nmemory = 8G\n", 'C', 4294967295u},
        {"[system]\nmemory = 3G ; three of them\n", 'C', 3221225472u},
        {"[system]\nboot_drive = 7\nmemory = -5\n", 'C', host},
        {"[system]\nboot_drive = CD\nmemory = 0\n", 'C', host},
        {"[other]\nboot_drive = D\n", 'C', host},
        {"boot_drive = D\n", 'C', host},  // outside the section
        {"garbage line\n[system]\nboot_drive = F\n", 'F', host},
        {"[system]\nboot_drive = G\n\x01\x02\xff\nmemory = 1M\n", 'G', 1048576u},
        {"\xEF\xBB\xBF[system]\r\nboot_drive = d\r\nmemory=2M\r", 'D', 2097152u},
        {"[system]\n  boot_drive\t=\tE:\t; the second disk\n", 'E', host},
        {"[system]\nboot_drive = E\nboot_drive = F\n", 'E', host},  // the first line counts
    };
    TempPrefix temp;
    fs::path file = temp.root() / "tollvane.ini";
    for (const Case& c : cases) {
        TempPrefix::Write(file, c.text);
        PrefixSettings settings = LoadPrefixSettingsFrom(file.string());
        EXPECT_EQ(settings.bootDrive, c.bootDrive) << c.text;
        EXPECT_EQ(settings.memoryBytes, c.memory) << c.text;
    }
}

TEST(PrefixSettings, AnUnreadableFileGivesTheDefaults) {
    TempPrefix temp;
    fs::create_directories(temp.prefix() / "tollvane.ini");  // a directory where the file belongs
    PrefixSettings settings = LoadPrefixSettings();
    EXPECT_EQ(settings.bootDrive, 'C');
    EXPECT_EQ(settings.memoryBytes, HostPhysicalMemory());
    // The comparison above would also hold with zero on both sides, so the host's size is checked
    // by itself.
    EXPECT_GT(HostPhysicalMemory(), 0u);
}

// A settings file that is a pipe would hold the program at its start: it gives the defaults.
TEST(PrefixSettings, APipeGivesTheDefaults) {
    TempPrefix temp;
    fs::create_directories(temp.prefix());
    ASSERT_EQ(::mkfifo((temp.prefix() / "tollvane.ini").c_str(), 0600), 0);
    PrefixSettings settings = LoadPrefixSettings();
    EXPECT_EQ(settings.bootDrive, 'C');
    EXPECT_EQ(settings.memoryBytes, HostPhysicalMemory());
}

TEST(PrefixSettings, TheNewPrefixFileReadsAsTheDefaults) {
    TempPrefix temp;
    TempPrefix::Write(temp.prefix() / "tollvane.ini", DefaultPrefixSettingsText());
    PrefixSettings settings = LoadPrefixSettings();
    EXPECT_EQ(settings.bootDrive, 'C');
    EXPECT_EQ(settings.memoryBytes, HostPhysicalMemory());
}

}  // namespace
}  // namespace tollvane
