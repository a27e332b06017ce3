// The program's INI text, as the profile (TOLV.INI) holds it, of any bytes, read and changed. A
// key set is read back with its value; every other key keeps its value; every line that cannot
// belong to the key stays, byte for byte and in its order; setting the same value again changes
// nothing; a value that cannot stand on one line, or a text that is no INI text, is refused.
//
// The whole input is the text; its last bytes choose the application, the key and the value
// among the program's own names and some that only resemble them.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/ini_text.h"

using tollvane::fuzz::Broken;
using tollvane::fuzz::Escaped;

namespace {

const char* const kApplications[] = {"TOLV", "tolv", "Other App"};
const char* const kKeys[] = {"CONFIG.SYS", "AUTOEXEC.BAT", "Enable Comments", "k", "K"};
const std::string kValues[] = {
    "C:\\CONFIG.SYS",
    "",
    "1",
    "0",
    "a=b",
    " spaced ",
    "[TOLV]",
    "; not a remark",
    "D:\\OS2\\BOOT\\CONFIG.SYS",
    // Values that cannot be written so that they read back the same.
    "x\ry",
    "x\ny",
    std::string("x\0y", 3),
    "x\r",
};

std::string Shown(const std::optional<std::string>& text) {
    return text ? Escaped(*text) : "(none)";
}

// The lines of a text, split at line feeds; a last line without one counts too.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line without the carriage return of its line end.
std::string_view Bare(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzedDataProvider choices(data, size);
    std::string application =
        kApplications[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kApplications) - 1)];
    std::string key = kKeys[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
    std::string value =
        kValues[choices.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - 1)];
    if (choices.ConsumeBool()) {
        value = choices.ConsumeRandomLengthString(40);
    }
    const std::string what =
        "setting [" + application + "] " + key + " to " + Escaped(value) + " in " + Escaped(text);

    std::optional<std::string> changed = tollvane::SetIniValue(text, application, key, value);
    bool writable = value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
    if (!tollvane::IsIniText(text) || !writable) {
        if (changed) {
            Broken("a text or value that cannot be written is refused",
                   what + "\n  gave " + Escaped(*changed));
        }
        return 0;
    }
    if (!changed) {
        Broken("a key and value that can be written are set", what);
    }

    std::optional<std::string> readBack = tollvane::FindIniValue(*changed, application, key);
    if (readBack != value) {
        Broken("the key reads back with its value",
               what + "\n  new text " + Escaped(*changed) + "\n  reads " + Shown(readBack));
    }
    for (const char* otherApplication : kApplications) {
        for (const char* otherKey : kKeys) {
            if (otherApplication == application && otherKey == key) {
                continue;
            }
            auto before = tollvane::FindIniValue(text, otherApplication, otherKey);
            auto after = tollvane::FindIniValue(*changed, otherApplication, otherKey);
            if (before != after) {
                Broken("every other key keeps its value",
                       what + "\n  new text " + Escaped(*changed) + "\n  [" + otherApplication +
                           "] " + otherKey + " was " + Shown(before) + ", now " + Shown(after));
            }
        }
    }

    // Every line that does not hold the key's name stays, in its order, as it was.
    std::vector<std::string_view> newLines = Lines(*changed);
    std::size_t next = 0;
    for (std::string_view line : Lines(text)) {
        if (line.find(key) != std::string_view::npos) {
            continue;
        }
        while (next < newLines.size() && Bare(newLines[next]) != Bare(line)) {
            ++next;
        }
        if (next == newLines.size()) {
            Broken("every other line stays as it was",
                   what + "\n  new text " + Escaped(*changed) + "\n  lost line " + Escaped(line));
        }
        ++next;
    }

    std::optional<std::string> again = tollvane::SetIniValue(*changed, application, key, value);
    if (again != changed) {
        Broken("setting the same value again changes nothing",
               what + "\n  first " + Escaped(*changed) + "\n  then  " + Shown(again));
    }
    return 0;
}
