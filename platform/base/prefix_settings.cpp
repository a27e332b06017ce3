#include "platform/base/prefix_settings.h"

#include <ini.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/host_drives.h"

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

int HandleEntry(void* user, const char* section, const char* name, const char* value) {
    auto* settings = static_cast<PrefixSettings*>(user);
    if (!EqualsIgnoringCase(section, "system")) {
        return 1;
    }
    if (EqualsIgnoringCase(name, "boot_drive")) {
        if (auto letter = ParseDriveLetter(value)) {
            settings->bootDrive = *letter;
        }
    } else if (EqualsIgnoringCase(name, "memory")) {
        if (auto memory = ParseMemory(value)) {
            settings->memoryBytes = *memory;
        }
    }
    return 1;  // go on: a bad line must not hide the good ones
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
    // The result only says where the file went wrong; whatever it settled before that stands,
    // and everything else keeps its default.
    (void)ini_parse(path.c_str(), HandleEntry, &settings);
    return settings;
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
