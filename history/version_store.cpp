#include "history/version_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/atomic_file.h"
#include "platform/base/file_lock.h"
#include "platform/base/host_drives.h"
#include "platform/base_services.h"

namespace tollvane::history {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "TOLLVANE VERSION 1\n";
constexpr std::string_view kPathFile = "path";
constexpr std::string_view kExtension = ".ver";
constexpr std::size_t kNumberDigits = 8;
// Folder names stay well inside the 255 bytes that a name may hold; a longer key keeps its
// end, which names the file, and a hash of the whole path.
constexpr std::size_t kLongestKey = 180;
constexpr std::size_t kKeptKeyEnd = 140;
// A folder taken by another file (or by something that is not a history) makes the next name
// be tried: "KEY", "KEY~1", "KEY~2" ...
constexpr int kFolderTries = 10;

struct KindName {
    VersionKind kind;
    std::string_view text;
};
constexpr KindName kKinds[] = {
    {VersionKind::StartOfRun, "start of a run"},
    {VersionKind::Save, "Save"},
    {VersionKind::SetAsBackups, "Set as backups"},
    {VersionKind::Restore, "Restore"},
};

std::optional<VersionKind> KindOfText(std::string_view text) {
    for (const KindName& row : kKinds) {
        if (row.text == text) {
            return row.kind;
        }
    }
    return std::nullopt;
}

// The path bytes that a folder name may hold as they are; every other byte as %XX.
bool KeptInKey(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string KeyOf(const std::string& hostFile) {
    std::string key;
    for (unsigned char c : hostFile) {
        if (KeptInKey(c)) {
            key += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            key += escaped;
        }
    }
    if (key.size() > kLongestKey) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(hostFile)));
        key = std::string(hash) + "~" + key.substr(key.size() - kKeptKeyEnd);
    }
    return key;
}

std::string VersionFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%0*d", static_cast<int>(kNumberDigits), number);
    return name + std::string(kExtension);
}

// The number of a version file's name, or nullopt for any other name.
std::optional<int> NumberOfName(const std::string& name) {
    if (name.size() != kNumberDigits + kExtension.size() ||
        name.compare(kNumberDigits, kExtension.size(), kExtension) != 0) {
        return std::nullopt;
    }
    int number = 0;
    for (std::size_t i = 0; i < kNumberDigits; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

// Reads one header line "NAME VALUE\n" at `at`; nullopt when the line is not that.
std::optional<std::string> HeaderValue(std::string_view bytes, std::size_t& at,
                                       std::string_view name) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos || bytes.compare(at, name.size(), name) != 0 ||
        at + name.size() >= end || bytes[at + name.size()] != ' ') {
        return std::nullopt;
    }
    std::string value(bytes.substr(at + name.size() + 1, end - at - name.size() - 1));
    at = end + 1;
    return value;
}

struct ParsedVersion {
    Version version;
    std::string text;
};

// A version file's header and text; nullopt for anything that is not a whole version. The text
// is taken out of `file` without a copy.
std::optional<ParsedVersion> ParseVersion(std::string&& file, int number) {
    const std::string_view bytes = file;
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    std::size_t at = kMagic.size();
    const std::optional<std::string> time = HeaderValue(bytes, at, "time");
    const std::optional<std::string> kind = time ? HeaderValue(bytes, at, "kind") : std::nullopt;
    const std::optional<std::string> size = kind ? HeaderValue(bytes, at, "size") : std::nullopt;
    if (!size || size->empty() || size->size() > 12 ||
        !std::all_of(size->begin(), size->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::optional<VersionKind> made = KindOfText(*kind);
    if (!made || at >= bytes.size() || bytes[at] != '\n') {
        return std::nullopt;
    }
    ++at;
    const std::size_t length = static_cast<std::size_t>(std::strtoull(size->c_str(), nullptr, 10));
    if (bytes.size() - at != length) {
        return std::nullopt;  // cut short, or more than it says
    }
    file.erase(0, at);
    return ParsedVersion{Version{number, *time, *made, length}, std::move(file)};
}

std::string VersionFileText(std::string_view text, VersionKind kind, const std::string& time) {
    std::string bytes(kMagic);
    bytes += "time " + time + "\n";
    bytes += "kind " + KindText(kind) + "\n";
    bytes += "size " + std::to_string(text.size()) + "\n\n";
    bytes += text;
    return bytes;
}

std::string Now() {
    DATETIME now;
    DosGetDateTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{now.year},
                  unsigned{now.month}, unsigned{now.day}, unsigned{now.hours},
                  unsigned{now.minutes}, unsigned{now.seconds});
    return text;
}

// What the folder's "path" file says; nullopt when it has none (or not a readable one).
std::optional<std::string> FolderOwner(const std::string& folder) {
    std::optional<std::string> text = ReadWholeFile(folder + "/" + std::string(kPathFile));
    if (!text || text->empty() || text->back() != '\n') {
        return std::nullopt;
    }
    text->pop_back();
    return text;
}

// The folder that holds `hostFile`'s versions now, if there is one.
std::optional<std::string> ExistingFolder(const std::string& hostFile) {
    const std::string base = HistoryDirectory() + "/" + KeyOf(hostFile);
    for (int attempt = 0; attempt < kFolderTries; ++attempt) {
        const std::string folder = attempt == 0 ? base : base + "~" + std::to_string(attempt);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder, ec))) {
            return std::nullopt;
        }
        if (fs::is_directory(fs::symlink_status(folder, ec)) && FolderOwner(folder) == hostFile) {
            return folder;
        }
    }
    return std::nullopt;
}

// The folder for `hostFile`, made when it is not there yet; nullopt with the reason.
std::optional<std::string> MakeFolder(const std::string& hostFile, std::string& reason) {
    if (std::optional<std::string> folder = ExistingFolder(hostFile)) {
        return folder;
    }
    const std::string base = HistoryDirectory() + "/" + KeyOf(hostFile);
    for (int attempt = 0; attempt < kFolderTries; ++attempt) {
        const std::string folder = attempt == 0 ? base : base + "~" + std::to_string(attempt);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(folder, ec))) {
            continue;  // another file's, or not a history at all: left as it is
        }
        fs::create_directories(folder, ec);
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
        ::chmod(folder.c_str(), 0700);  // the files' texts are the user's own
        const ReplaceResult named = ReplaceFileBytes(folder + "/" + std::string(kPathFile),
                                                     FileIdentity{}, hostFile + "\n");
        if (named.outcome != ReplaceOutcome::Replaced) {
            reason = named.reason;
            return std::nullopt;
        }
        return folder;
    }
    reason = "every name for its history folder is taken";
    return std::nullopt;
}

// The numbers of the folder's version files, valid or not, in increasing order.
std::vector<int> VersionNumbers(const std::string& folder) {
    std::vector<int> numbers;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (std::optional<int> number = NumberOfName(entry.path().filename().string())) {
            numbers.push_back(*number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<ParsedVersion> ReadVersion(const std::string& folder, int number) {
    std::optional<std::string> bytes = ReadWholeFile(folder + "/" + VersionFileName(number));
    if (!bytes) {
        return std::nullopt;
    }
    return ParseVersion(std::move(*bytes), number);
}

// The newest version of a folder as a keep of this run last read it, with the status of its
// file then: while that file stands unchanged and no version came after it, the next keep
// compares with this text instead of reading the version again. A version file is written
// once, as a whole, and never changed.
struct KnownNewest {
    std::string folder;
    int number = 0;
    FileIdentity file;
    std::string text;
};

KnownNewest& LastNewest() {
    static KnownNewest known;
    return known;
}

// The text of the folder's newest whole version, and its number; nullopt when there is none.
std::optional<std::pair<int, std::string_view>> NewestText(const std::string& folder,
                                                           const std::vector<int>& numbers) {
    KnownNewest& known = LastNewest();
    if (!numbers.empty() && known.folder == folder && known.number == numbers.back() &&
        SameIdentity(known.file, CurrentIdentity(folder + "/" + VersionFileName(known.number)))) {
        return std::pair<int, std::string_view>(known.number, known.text);
    }
    known = {};
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        const std::string path = folder + "/" + VersionFileName(*number);
        const FileIdentity file = CurrentIdentity(path);
        std::optional<std::string> bytes = ReadWholeFile(path);
        std::optional<ParsedVersion> version =
            bytes ? ParseVersion(std::move(*bytes), *number) : std::nullopt;
        if (version) {
            // Known only when the file was the same before and after it was read.
            if (SameIdentity(file, CurrentIdentity(path))) {
                known = {folder, *number, file, std::move(version->text)};
                return std::pair<int, std::string_view>(known.number, known.text);
            }
            return std::nullopt;  // it changed while being read: no text to compare with
        }
    }
    return std::nullopt;
}

// Removes the oldest whole versions beyond the newest kKeptVersions. A file that does not read
// as a version is not the history's to remove.
void Prune(const std::string& folder) {
    std::vector<int> whole;
    for (const int number : VersionNumbers(folder)) {
        if (ReadVersion(folder, number)) {
            whole.push_back(number);
        }
    }
    if (whole.size() <= kKeptVersions) {
        return;
    }
    std::error_code ec;
    for (std::size_t i = 0; i + kKeptVersions < whole.size(); ++i) {
        fs::remove(folder + "/" + VersionFileName(whole[i]), ec);
    }
}

}  // namespace

std::string KindText(VersionKind kind) {
    for (const KindName& row : kKinds) {
        if (row.kind == kind) {
            return std::string(row.text);
        }
    }
    return "Save";
}

std::string HistoryDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/tollvane/history";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/tollvane/history";
}

std::optional<std::string> HostFileOf(const std::string& path, std::string* whyNot) {
    std::string reason;
    const std::optional<std::string> host = ResolveHostPath(path, reason);
    if (!host) {
        if (whyNot != nullptr) {
            *whyNot = reason;
        }
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(*host, ec), ec);
    return ec ? fs::absolute(*host, ec).lexically_normal().string() : canonical.string();
}

std::string FolderOf(const std::string& hostFile) {
    if (std::optional<std::string> folder = ExistingFolder(hostFile)) {
        return *folder;
    }
    return HistoryDirectory() + "/" + KeyOf(hostFile);
}

KeepOutcome KeepVersion(const std::string& hostFile, std::string_view bytes, VersionKind kind) {
    KeepOutcome outcome;
    const std::optional<std::string> folder = MakeFolder(hostFile, outcome.reason);
    if (!folder) {
        return outcome;
    }
    const std::vector<int> numbers = VersionNumbers(*folder);
    if (const auto newest = NewestText(*folder, numbers); newest && newest->second == bytes) {
        outcome.kept = true;
        outcome.number = newest->first;
        return outcome;
    }
    const int number = numbers.empty() ? 1 : numbers.back() + 1;
    const std::string path = *folder + "/" + VersionFileName(number);
    const ReplaceResult written =
        ReplaceFileBytes(path, FileIdentity{}, VersionFileText(bytes, kind, Now()));
    if (written.outcome != ReplaceOutcome::Replaced) {
        outcome.reason = written.reason;
        return outcome;
    }
    outcome.kept = outcome.added = true;
    outcome.number = number;
    Prune(*folder);
    return outcome;
}

std::vector<Version> ListVersions(const std::string& hostFile) {
    std::vector<Version> versions;
    const std::optional<std::string> folder = ExistingFolder(hostFile);
    if (!folder) {
        return versions;
    }
    const std::vector<int> numbers = VersionNumbers(*folder);
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        if (std::optional<ParsedVersion> version = ReadVersion(*folder, *number)) {
            versions.push_back(version->version);
        }
    }
    return versions;
}

std::optional<std::string> VersionText(const std::string& hostFile, int number) {
    const std::optional<std::string> folder = ExistingFolder(hostFile);
    if (!folder || number <= 0) {
        return std::nullopt;
    }
    std::optional<ParsedVersion> version = ReadVersion(*folder, number);
    if (!version) {
        return std::nullopt;
    }
    return std::move(version->text);
}

bool RemoveVersion(const std::string& hostFile, int number) {
    const std::optional<std::string> folder = ExistingFolder(hostFile);
    std::error_code ec;
    return folder && fs::remove(*folder + "/" + VersionFileName(number), ec) && !ec;
}

}  // namespace tollvane::history
