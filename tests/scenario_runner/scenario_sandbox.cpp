/*
 * Builds and alters the directory tree that serves as the scenario's machine: a prefix with drives
 * and settings, a text profile, and files named by OS/2 paths. Prepare comes first, because it
 * points the environment at the tree and creates the prefix that the other calls work in. File
 * commands turn their path into a host path through HostPath, then read or write whole files.
 * Calls that return a string give an error message, or an empty string on success. Notes of what
 * was written live in a file under the root, which is read again for each request.
 */
#include "tests/scenario_runner/scenario_sandbox.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/base/blanks.h"
#include "platform/base/host_drives.h"
#include "tests/scenario_runner/scenario_script.h"

namespace fs = std::filesystem;

namespace scenario {

namespace {

constexpr const char* kApplication = "[TOLV]";

// The headless display opens help when the library file exists; what it holds is not read.
constexpr const char* kHelpLibraryText = "Help library of the scenario machine.\n";

std::string Describe(const std::error_code& error) {
    return error.message();
}

// Replaces the whole file. The flush comes before the check because a write error, such as a full
// disk, may only show once the buffer goes out; a failed open also gives false.
bool WriteWhole(const std::string& hostPath, const std::string& bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    return static_cast<bool>(out);
}

// For letter 'C' this gives "<prefix>/dosdevices/c:". The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string DriveLink(const std::string& prefix, char letter) {
    return prefix + "/dosdevices/" +
           std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) +
           ":";
}

// The key of a profile line "key=value" (blanks around the key dropped), or empty.
std::string KeyOfLine(const std::string& line) {
    // "Size = 10" gives "Size". A line without an equals sign gives an empty key, so it matches no
    // real key.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return "";
    }
    return std::string(tollvane::TrimmedBlanks(std::string_view(line).substr(0, equals)));
}

}  // namespace

bool Sandbox::Prepare(std::string* error) {
    std::error_code ec;
    for (const char* sub : {"prefix", "program", "work", "home", "config", "data", "state"}) {
        fs::create_directories(root_ + "/" + sub, ec);
        if (ec) {
            *error = "cannot create " + root_ + "/" + sub + ": " + Describe(ec);
            return false;
        }
    }
    setenv("TOLLVANE_PREFIX", (root_ + "/prefix").c_str(), 1);
    setenv("HOME", (root_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
    // This changes the directory of the whole process, so root_ must be absolute: a relative one
    // would from here on be looked up below "work".
    if (chdir((root_ + "/work").c_str()) != 0) {
        *error = "cannot enter " + root_ + "/work";
        return false;
    }

    // The prefix as the program creates it, but with drive C empty: the scenario's `file`
    // commands say what exists. The program's own call then finds the prefix set up and
    // changes nothing.
    tollvane::EnsurePrefix();
    const std::string driveC = root_ + "/prefix/drive_c";
    if (!fs::is_directory(driveC, ec) || !fs::exists(DriveLink(root_ + "/prefix", 'C'), ec)) {
        *error = "the prefix has no drive C after it was created";
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(driveC, ec)) {
        fs::remove_all(entry.path(), ec);
    }
    // Each removal overwrites the error of the one before, so the outcome is judged by looking at
    // the directory itself. An error while looking counts as not empty.
    if (!fs::is_empty(driveC, ec)) {
        *error = "drive C cannot be emptied";
        return false;
    }
    std::string failure = WritePrefixSettings();
    if (failure.empty() && !WriteWhole(HelpLibrary(), kHelpLibraryText)) {
        failure = "cannot write " + HelpLibrary();
    }
    if (!failure.empty()) {
        *error = failure;
        return false;
    }
    return true;
}

// For 'D' the directory is "drive_d" and the link "dosdevices/d:" points to "../drive_d", which is
// resolved from the link's own directory. An old link is removed first, since creating one over an
// existing name fails; its target is left alone. Mapping a drive again therefore keeps its files.
std::string Sandbox::MapDrive(char letter) {
    const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    const std::string directory = root_ + "/prefix/drive_" + lower;
    std::error_code ec;
    fs::create_directories(directory, ec);
    const std::string link = DriveLink(root_ + "/prefix", letter);
    fs::remove(link, ec);
    fs::create_directory_symlink("../drive_" + lower, link, ec);
    if (ec) {
        return "cannot map drive " + std::string(1, letter) + ": " + Describe(ec);
    }
    return "";
}

std::string Sandbox::SetBootDrive(char letter) {
    bootDrive_ = letter;
    return WritePrefixSettings();
}

std::string Sandbox::SetMemory(long bytes) {
    memory_ = bytes;
    return WritePrefixSettings();
}

// Both settings are written each time because the file is replaced whole; changing one must not
// lose the other.
std::string Sandbox::WritePrefixSettings() {
    std::ostringstream text;
    text << "[system]\nboot_drive = " << bootDrive_ << "\nmemory = " << memory_ << "\n";
    const std::string path = root_ + "/prefix/tollvane.ini";
    if (!WriteWhole(path, text.str())) {
        return "cannot write " + path;
    }
    return "";
}

std::string Sandbox::RemoveHelpLibrary() {
    std::error_code ec;
    fs::remove(HelpLibrary(), ec);
    // Removing a file that is already gone sets no error, so it counts as success.
    return ec ? "cannot remove " + HelpLibrary() + ": " + Describe(ec) : "";
}

// TOLV.INI as a text profile: the line of the key under [TOLV] is replaced, or the key is added
// at the end of that section (which is added when missing). Every other line stays as it is.
std::string Sandbox::SetProfileEntry(const std::string& key, const std::string& value) {
    std::vector<std::string> lines;
    if (std::optional<std::string> old = ReadBytes(ProfileFile())) {
        std::istringstream stream(*old);
        for (std::string line; std::getline(stream, line);) {
            // With the carriage return left on, the section header would not equal kApplication.
            // The file is written back with plain newlines.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
    }
    const std::string entry = key + "=" + value;
    bool inSection = false;
    // The place for a new entry: just after the last line in the section that is not empty, so
    // that blank lines before the next section stay below it. With "[TOLV]", "A=1", "", "[X]" and
    // the new key B, it moves from 4 to 1 at the header, then to 2 at "A=1", and the blank line
    // leaves it there.
    std::size_t insertAt = lines.size();
    bool sectionFound = false, replaced = false;
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line.front() == '[') {
            inSection = line == kApplication;
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (KeyOfLine(line) == key) {
            lines[i] = entry;
            replaced = true;
        } else if (!line.empty()) {
            insertAt = i + 1;
        }
    }
    if (!replaced) {
        if (!sectionFound) {
            // The new header becomes the last line, so the entry goes right behind it; an absent
            // profile ends up with just these two lines.
            lines.push_back(kApplication);
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    if (!WriteWhole(ProfileFile(), text)) {
        return "cannot write " + ProfileFile();
    }
    return "";
}

// Sets the error only when it returns nothing; callers pass that text on as their own result.
std::optional<std::string> Sandbox::HostPath(const std::string& path, std::string* error) const {
    std::optional<std::string> host = tollvane::ResolveHostPath(path);
    if (!host) {
        *error = path + " lies on a drive that is not mapped";
    }
    return host;
}

std::string Sandbox::WriteFile(const std::string& path, const std::string& bytes) {
    std::string error;
    const std::optional<std::string> host = HostPath(path, &error);
    if (!host) {
        return error;
    }
    std::error_code ec;
    fs::create_directories(fs::path(*host).parent_path(), ec);
    if (ec || !WriteWhole(*host, bytes)) {
        return "cannot write " + path + " (" + *host + ")";
    }
    return "";
}

std::string Sandbox::RemoveFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> host = HostPath(path, &error);
    if (!host) {
        return error;
    }
    std::error_code ec;
    // A false result has two causes: with an error set the removal failed, without one there was
    // nothing to remove. Here, unlike for the help library, a missing file is reported.
    if (!fs::remove(*host, ec)) {
        return ec ? "cannot remove " + path + ": " + Describe(ec) : path + " does not exist";
    }
    return "";
}

std::string Sandbox::CopyFile(const std::string& path, const std::string& newPath) {
    std::string error;
    const std::optional<std::string> host = HostPath(path, &error);
    if (!host) {
        return error;
    }
    const std::optional<std::string> bytes = ReadBytes(*host);
    if (!bytes) {
        return path + " does not exist";
    }
    // Going through WriteFile also creates the directories that the new path needs.
    return WriteFile(newPath, *bytes);
}

std::string Sandbox::MakeDirectory(const std::string& path) {
    std::string error;
    const std::optional<std::string> host = HostPath(path, &error);
    if (!host) {
        return error;
    }
    std::error_code ec;
    fs::create_directories(*host, ec);
    // A directory that exists already sets no error, so making it again succeeds.
    return ec ? "cannot create the directory " + path + ": " + Describe(ec) : "";
}

namespace {

// What the scenario wrote, kept in one file: for each path "KEY-SIZE BYTES-SIZE\n" followed by
// the key and the bytes. The key is the path in capitals with backslashes, since OS/2 paths name
// the same file whatever their letter case and separators.
using WrittenFiles = std::map<std::string, std::string>;

// "c:/work/a.txt" and "C:\Work\A.TXT" both become "C:\WORK\A.TXT".
std::string WrittenKey(const std::string& path) {
    std::string key = path;
    for (char& c : key) {
        c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// Lies beside the prefix, not on one of its drives.
std::string WrittenRecord(const std::string& root) {
    return root + "/written";
}

WrittenFiles ReadWritten(const std::string& root) {
    WrittenFiles files;
    const std::optional<std::string> text = ReadBytes(WrittenRecord(root));
    if (!text) {
        return files;
    }
    std::istringstream in(*text);
    std::size_t keySize = 0, bytesSize = 0;
    // Exactly one newline is taken after the sizes, because the key or bytes may themselves begin
    // with blanks that must be kept. "8 2", a newline and "C:\A.TXT12" is the key "C:\A.TXT" with
    // the bytes "12"; the next record follows at once. A cut-off record ends the reading, and
    // those before it are kept.
    while (in >> keySize >> bytesSize && in.get() == '\n') {
        std::string key(keySize, '\0'), bytes(bytesSize, '\0');
        if (!in.read(key.data(), static_cast<std::streamsize>(keySize)) ||
            !in.read(bytes.data(), static_cast<std::streamsize>(bytesSize))) {
            break;
        }
        files[key] = std::move(bytes);
    }
    return files;
}

bool WriteWritten(const std::string& root, const WrittenFiles& files) {
    std::string text;
    for (const auto& [key, bytes] : files) {
        text +=
            std::to_string(key.size()) + " " + std::to_string(bytes.size()) + "\n" + key + bytes;
    }
    return WriteWhole(WrittenRecord(root), text);
}

}  // namespace

// The note goes to a file because a run plays its commands in a forked process, whose memory the
// scenario process does not see. A later note for the same path replaces the earlier one.
std::string Sandbox::RememberWritten(const std::string& path, const std::string& bytes) {
    WrittenFiles files = ReadWritten(root_);
    files[WrittenKey(path)] = bytes;
    if (!WriteWritten(root_, files)) {
        return "cannot note what was written to " + path + " in " + WrittenRecord(root_);
    }
    return "";
}

void Sandbox::ForgetWritten(const std::string& path) {
    WrittenFiles files = ReadWritten(root_);
    if (files.erase(WrittenKey(path)) > 0) {
        WriteWritten(root_, files);
    }
}

// Nothing noted and an empty file noted are different answers: the first gives nullopt, the second
// an empty string.
std::optional<std::string> Sandbox::Written(const std::string& path) const {
    const WrittenFiles files = ReadWritten(root_);
    if (const auto found = files.find(WrittenKey(path)); found != files.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> ReadBytes(const std::string& hostPath) {
    std::error_code ec;
    // Rules out directories, which some libraries let a stream open. An empty file passes and
    // gives an empty string, not nullopt.
    if (!fs::is_regular_file(hostPath, ec)) {
        return std::nullopt;
    }
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace scenario
