#pragma once
// The settings of the prefix: which drive the system boots from and how much memory it has.
//
// They live in prefix/tollvane.ini, in the program's INI text format (platform/base/ini_text.h),
// section and key names in either case:
//
//     [system]
//     boot_drive = C          ; a drive letter, "C" or "C:"
//     memory = 16777216       ; installed memory in bytes; a K, M or G suffix counts 1024s
//
// A value is read without the blanks around it and without a remark begun by ";" after a
// blank. A missing, unreadable or malformed file (or anything but an ordinary file), a missing
// key or a value that cannot be read leaves the default in place: boot drive C, memory the
// host's physical memory. The memory is answered in 4 bytes, so larger values are saturated at
// 4294967295.

#include <cstdint>
#include <optional>
#include <string>

namespace tollvane {

struct PrefixSettings {
    char bootDrive = 'C';           // an upper-case letter
    std::uint32_t memoryBytes = 0;  // installed memory, saturated at 4294967295
};

// prefix/tollvane.ini.
std::string PrefixSettingsPath();

// The settings as the file now holds them, read afresh on every call.
PrefixSettings LoadPrefixSettings();

// Reads the settings file at `path`; defaults for everything it does not settle.
PrefixSettings LoadPrefixSettingsFrom(const std::string& path);

// The host's physical memory in bytes, saturated at 4294967295.
std::uint32_t HostPhysicalMemory();

// The value of `key` in `section` of prefix/tollvane.ini as a value is read there (without the
// blanks around it and a remark after it); nullopt when the file does not give it.
std::optional<std::string> PrefixSettingValue(const std::string& section, const std::string& key);

// The text that a new prefix gets as its settings file.
std::string DefaultPrefixSettingsText();

}  // namespace tollvane
