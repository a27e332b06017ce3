/*
 * Gives the harnesses a scratch directory, byte-exact file access, rule switches read from the
 * environment, and a report that ends the run. The directory is made on first use and held in a
 * function-local static, whose destructor removes it on a normal exit. An abort or a sanitizer's
 * stop runs no destructors, so Broken and the sanitizer's death callback both remove it through
 * RemoveScratch instead.
 */
#include "fuzz/fuzz_support.h"

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace tollvane::fuzz {

namespace {

std::filesystem::path MakeDirectory() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = "/dev/shm";
    // With an error code a missing /dev/shm simply counts as no directory; the other overload
    // could throw here.
    if (!fs::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
    }
    std::string pattern = (base / "tollvane-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer that
    // ends in a NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a scratch directory under %s\n", base.c_str());
        std::abort();
    }
    return buffer.data();
}

void RemoveScratch();

// Removes the scratch directory at exit, and when a sanitizer stops the run.
struct Scratch {
    std::filesystem::path path = MakeDirectory();
    ~Scratch() {
        std::error_code ec;
        // A destructor must not throw, so the error is dropped; a directory that is already gone
        // is no error either.
        std::filesystem::remove_all(path, ec);
    }
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(TheScratch().path, ec);
}

}  // namespace

const std::filesystem::path& ScratchDirectory() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        __sanitizer_set_death_callback(RemoveScratch);
    }
    return TheScratch().path;
}

std::filesystem::path MakeScratchPrefix() {
    namespace fs = std::filesystem;
    fs::path prefix = ScratchDirectory() / "prefix";
    fs::path driveC = ScratchDirectory() / "drive_c";
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(driveC);
    std::error_code ec;
    // On a second call the link already exists; that error lands in ec and is ignored, so the call
    // can be repeated.
    fs::create_directory_symlink(driveC, prefix / "dosdevices" / "c:", ec);
    ::setenv("TOLLVANE_PREFIX", prefix.c_str(), 1);
    return driveC;
}

bool Checked(const RuleSwitch& rule) {
    const char* value = std::getenv(rule.variable);
    // Any other value, such as "" or "true", counts as not set.
    if (value != nullptr && (std::string_view(value) == "0" || std::string_view(value) == "1")) {
        return *value == '1';
    }
    return rule.checkedByDefault;
}

std::string Escaped(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, byte 0xc3 is negative and would print as \xffffffc3; the cast
        // makes it \xc3.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
            // A hex escape runs on over hex digits; close and reopen the literal after it.
            out += "\"\"";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", path.c_str());
        std::abort();
    }
}

bool ReadBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // assign replaces what the string held; when the file cannot be opened, the caller's string is
    // left as it was.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Broken(std::string_view property, const std::string& details) {
    // A string_view need not end in a NUL, so its length is passed along.
    std::fprintf(stderr, "\n==== property broken: %.*s\n%s\n", static_cast<int>(property.size()),
                 property.data(), details.c_str());
    std::fflush(stderr);
    RemoveScratch();
    std::abort();
}

}  // namespace tollvane::fuzz
