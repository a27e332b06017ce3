#include "platform/base/prefix_settings.h"

#include <unistd.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/atomic_file.h"
#include "platform/base/blanks.h"
#include "platform/base/host_drives.h"
#include "platform/base/ini_text.h"

namespace tollvane {

namespace {

constexpr std::uint64_t kMaxMemory = std::numeric_limits<std::uint32_t>::max();

// "C" or "C:", either case.
std::optional<char> ParseDriveLetter(std::string_view value) {
    if (value.size() == 2 && value[1] == ':') {
        value.remove_suffix(1);
    }
    if (value.size() != 1 || !IsAsciiLetter(value[0])) {
        return std::nullopt;
    }
    return AsciiUpper(value[0]);
}

// Decimal bytes with an optional K, M or G suffix; saturated at 4294967295. Zero is refused:
// no system runs without memory.
std::optional<std::uint32_t> ParseMemory(std::string_view value) {
    std::uint64_t multiplier = 1;
    if (!value.empty()) {
        switch (AsciiUpper(value.back())) {
            case 'K':
                multiplier = 1024;
                break;
            case 'M':
                multiplier = 1024 * 1024;
                break;
            case 'G':
                multiplier = 1024 * 1024 * 1024;
                break;
            default:
                break;
        }
        if (multiplier != 1) {
            value.remove_suffix(1);
        }
    }
    if (value.empty()) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > kMaxMemory) {
            number = kMaxMemory + 1;  // stays saturated however many digits follow
        }
    }
    if (number == 0) {
        return std::nullopt;
    }
    std::uint64_t bytes = number > kMaxMemory / multiplier ? kMaxMemory : number * multiplier;
    return static_cast<std::uint32_t>(bytes > kMaxMemory ? kMaxMemory : bytes);
}

// A value as the settings file writes it: blanks around it and a remark after it, begun by
// ";" after a blank ("memory = 3G ; three of them"), are no part of it.
std::string_view SettingValue(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ';' && (i == 0 || IsBlank(raw[i - 1]))) {
            raw = raw.substr(0, i);
            break;
        }
    }
    return TrimmedBlanks(raw);
}

}  // namespace

std::string PrefixSettingsPath() {
    return PrefixDirectory() + "/tollvane.ini";
}

PrefixSettings LoadPrefixSettings() {
    return LoadPrefixSettingsFrom(PrefixSettingsPath());
}

PrefixSettings LoadPrefixSettingsFrom(const std::string& path) {
    PrefixSettings settings;
    settings.memoryBytes = HostPhysicalMemory();
    // Read only when it is an ordinary file (never a pipe that would hold the program); a
    // line that cannot be read, or a bad value, leaves its default, and the other lines stand.
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return settings;
    }
    if (auto drive = FindIniValue(*text, "system", "boot_drive", IniNames::IgnoringCase)) {
        if (auto letter = ParseDriveLetter(SettingValue(*drive))) {
            settings.bootDrive = *letter;
        }
    }
    if (auto memory = FindIniValue(*text, "system", "memory", IniNames::IgnoringCase)) {
        if (auto bytes = ParseMemory(SettingValue(*memory))) {
            settings.memoryBytes = *bytes;
        }
    }
    return settings;
}

std::optional<std::string> PrefixSettingValue(const std::string& section, const std::string& key) {
    std::optional<std::string> text = ReadWholeFile(PrefixSettingsPath());
    if (!text) {
        return std::nullopt;
    }
    if (auto value = FindIniValue(*text, section, key, IniNames::IgnoringCase)) {
        return std::string(SettingValue(*value));
    }
    return std::nullopt;
}

std::uint32_t HostPhysicalMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return static_cast<std::uint32_t>(kMaxMemory);
    }
    auto p = static_cast<std::uint64_t>(pages);
    auto s = static_cast<std::uint64_t>(pageSize);
    if (p > kMaxMemory / s) {
        return static_cast<std::uint32_t>(kMaxMemory);
    }
    return static_cast<std::uint32_t>(p * s);
}

std::string DefaultPrefixSettingsText() {
    return "; Settings of this prefix.\n"
           "[system]\n"
           "; The drive the system boots from.\n"
           "boot_drive = C\n"
           "; The installed memory in bytes (K, M and G count 1024s). Without it the host's\n"
           "; physical memory counts.\n"
           "; memory = 16777216\n";
}

}  // namespace tollvane
