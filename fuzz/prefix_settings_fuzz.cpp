// The prefix settings file (prefix/tollvane.ini) of any bytes. Whatever it holds, the boot
// drive is a capital letter and the memory is not zero; a remark line never settles anything;
// and a [system] section put before the text settles exactly what its values say, since a
// key's first line counts: a drive letter, alone or with a colon, in either case; a memory of
// decimal bytes with an optional K, M or G suffix that counts 1024s, saturated at 4294967295,
// zero refused; a value that says neither leaves the default. A text that holds a NUL byte is
// no settings text, and leaves every default.
//
// The whole input is the file's text; its last bytes choose the values put before it.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/base/prefix_settings.h"

namespace fs = std::filesystem;
using tollvane::PrefixSettings;
using tollvane::fuzz::Broken;
using tollvane::fuzz::Escaped;

namespace {

fs::path g_file;

const char* const kDrives[] = {"C", "d", "Z:", "e:", "", "CC", "1", ":", "C:\\", "\xc3\x84"};
const char* const kNumbers[] = {
    "16777216",   "1",
    "0",          "4294967295",
    "4294967296", "99999999999999999999999",
    "4096",       "4194304",
    "3",          "18446744073709551617",
    "00000",      "-1",
    "+5",         "1.5",
    "0x10",       "",
};
const char* const kSuffixes[] = {"", "K", "k", "M", "m", "G", "g", "KB", "T", " K"};

PrefixSettings Load(std::string_view text) {
    tollvane::fuzz::WriteBytes(g_file, text);
    return tollvane::LoadPrefixSettingsFrom(g_file.string());
}

std::optional<char> ExpectedDrive(std::string_view value) {
    if (value.size() == 2 && value[1] == ':') {
        value.remove_suffix(1);
    }
    if (value.size() != 1) {
        return std::nullopt;
    }
    char c = value[0];
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
        return c;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ExpectedMemory(std::string_view digits, std::string_view suffix) {
    std::uint64_t unit = 1;
    if (suffix == "K" || suffix == "k") {
        unit = 1024;
    } else if (suffix == "M" || suffix == "m") {
        unit = 1024 * 1024;
    } else if (suffix == "G" || suffix == "g") {
        unit = 1024 * 1024 * 1024;
    } else if (!suffix.empty()) {
        return std::nullopt;
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    constexpr std::uint64_t kMax = 4294967295u;
    std::uint64_t number = 0;
    for (char c : digits) {
        number =
            std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(c - '0'), kMax + 1);
    }
    if (number == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(number * unit, kMax));
}

std::string Describe(const PrefixSettings& s) {
    return std::string("boot drive ") + Escaped(std::string(1, s.bootDrive)) + ", memory " +
           std::to_string(s.memoryBytes);
}

// The text without its remark lines (";" or "#" first, after blanks); the first line always
// stays, so that a byte order mark keeps its place.
std::string WithoutRemarks(std::string_view text) {
    std::string kept;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, stop - start);
        std::size_t lead = line.find_first_not_of(" \t\r\v\f");
        bool remark = lead != std::string_view::npos && (line[lead] == ';' || line[lead] == '#');
        if (first || !remark) {
            kept.append(line);
        }
        first = false;
        start = stop;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = tollvane::fuzz::ScratchDirectory() / "tollvane.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefixSettings base = Load(text);
    if (base.bootDrive < 'A' || base.bootDrive > 'Z' || base.memoryBytes == 0) {
        Broken("the settings are a capital drive letter and some memory",
               Escaped(text) + "\n  gave " + Describe(base));
    }

    // A remark line, however long, settles nothing. (A NUL byte in a remark would make the whole
    // text no settings text.)
    if (text.find('\0') == std::string_view::npos) {
        std::string plain = WithoutRemarks(text);
        PrefixSettings withoutRemarks = Load(plain);
        if (withoutRemarks.bootDrive != base.bootDrive ||
            withoutRemarks.memoryBytes != base.memoryBytes) {
            Broken("a remark line settles nothing",
                   Escaped(text) + "\n  gave " + Describe(base) + "\n  without its remarks " +
                       Escaped(plain) + "\n  gave " + Describe(withoutRemarks));
        }
    }

    FuzzedDataProvider choices(data, size);
    std::string drive =
        kDrives[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kDrives) - 1)];
    std::string digits =
        kNumbers[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kNumbers) - 1)];
    std::string suffix =
        kSuffixes[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kSuffixes) - 1)];
    std::string section = choices.ConsumeBool() ? "[system]" : "[ System ]";
    std::string prefixed = section + "\nboot_drive = " + drive + "\nmemory = " + digits + suffix +
                           "\n" + std::string(text);
    PrefixSettings settled = Load(prefixed);
    PrefixSettings expected;
    expected.memoryBytes = tollvane::HostPhysicalMemory();
    if (text.find('\0') == std::string_view::npos) {
        if (auto letter = ExpectedDrive(drive)) {
            expected.bootDrive = *letter;
        }
        // Blanks inside a value stay part of it: "1 K" is no number.
        if (auto memory = suffix.find(' ') == std::string::npos ? ExpectedMemory(digits, suffix)
                                                                : std::nullopt) {
            expected.memoryBytes = *memory;
        }
    }
    if (settled.bootDrive != expected.bootDrive || settled.memoryBytes != expected.memoryBytes) {
        Broken("a [system] section before the text settles what it says",
               Escaped(prefixed) + "\n  expected " + Describe(expected) + "\n  gave     " +
                   Describe(settled));
    }
    return 0;
}
