#include "history/version_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <system_error>

#include "history/version_folder.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_seam.h"
#include "platform/base/host_drives.h"
#include "platform/base_services.h"

namespace tollvane::history {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "TOLLVANE VERSION 1\n";
constexpr std::string_view kExtension = ".ver";
constexpr std::size_t kNumberDigits = 8;
constexpr long long kLargestNumber = std::numeric_limits<int>::max();
struct KindName {
    VersionKind kind;
    std::string_view text;
};
constexpr KindName kKinds[] = {
    {VersionKind::StartOfRun, "start of a run"},   {VersionKind::Save, "Save"},
    {VersionKind::SetAsBackups, "Set as backups"}, {VersionKind::Restore, "Restore"},
    {VersionKind::UndoLast, "Undo last"},          {VersionKind::UndoAll, "Undo all"},
};

std::optional<VersionKind> KindOfText(std::string_view text) {
    for (const KindName& row : kKinds) {
        if (row.text == text) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::string VersionFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%0*d", static_cast<int>(kNumberDigits), number);
    return name + std::string(kExtension);
}

// The number of a version file's name, or nullopt for any other name: at least eight digits,
// wider only as numbers grow (never a leading zero beyond the eight), as VersionFileName writes
// them.
std::optional<int> NumberOfName(const std::string& name) {
    if (name.size() < kNumberDigits + kExtension.size() || !name.ends_with(kExtension)) {
        return std::nullopt;
    }
    const std::size_t digits = name.size() - kExtension.size();
    long long number = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (name[i] < '0' || name[i] > '9' || number > kLargestNumber) {
            return std::nullopt;
        }
        number = number * 10 + (name[i] - '0');
    }
    if (number <= 0 || number > kLargestNumber ||
        VersionFileName(static_cast<int>(number)) != name) {
        return std::nullopt;
    }
    return static_cast<int>(number);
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

// A version file's header, read from its first bytes `head`, and where its text begins;
// nullopt for anything that is not the header of a whole version of `fileSize` bytes.
std::optional<std::pair<Version, std::size_t>> ParseHeader(std::string_view head, int number,
                                                           std::uint64_t fileSize) {
    if (head.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    std::size_t at = kMagic.size();
    const std::optional<std::string> time = HeaderValue(head, at, "time");
    const std::optional<std::string> kind = time ? HeaderValue(head, at, "kind") : std::nullopt;
    const std::optional<std::string> size = kind ? HeaderValue(head, at, "size") : std::nullopt;
    if (!size || size->empty() || size->size() > 12 ||
        !std::all_of(size->begin(), size->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::optional<VersionKind> made = KindOfText(*kind);
    if (!made || at >= head.size() || head[at] != '\n') {
        return std::nullopt;
    }
    ++at;
    const std::uint64_t length = std::strtoull(size->c_str(), nullptr, 10);
    if (fileSize < at || fileSize - at != length) {
        return std::nullopt;  // cut short, or more than it says
    }
    return std::pair<Version, std::size_t>(
        Version{number, *time, *made, static_cast<std::size_t>(length)}, at);
}

// A version file's header and text; nullopt for anything that is not a whole version. The text
// is taken out of `file` without a copy.
std::optional<ParsedVersion> ParseVersion(std::string&& file, int number) {
    const std::optional<std::pair<Version, std::size_t>> header =
        ParseHeader(file, number, file.size());
    if (!header) {
        return std::nullopt;
    }
    file.erase(0, header->second);
    return ParsedVersion{header->first, std::move(file)};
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

enum class Holding { Same, Other, NotAVersion };

// A version file's header lies in its first bytes.
constexpr std::size_t kHeaderRoom = 4096;
constexpr std::size_t kComparePiece = 65536;

// Reads up to `size` bytes at `into`, also across short reads; the count, or -1 at an error.
ssize_t ReadUpTo(int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = SeamRead(fd, into + got, size - got);
        if (count < 0) {
            return -1;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(got);
}

// A version file opened with its first bytes read, and its header when it is a whole version.
struct OpenedVersion {
    int fd = -1;
    FileStamp stamp;   // the file's as it was opened
    std::string head;  // its first bytes: the header and the beginning of the text
    std::optional<std::pair<Version, std::size_t>> header;  // and where its text begins

    OpenedVersion() = default;
    OpenedVersion(const OpenedVersion&) = delete;
    OpenedVersion& operator=(const OpenedVersion&) = delete;
    ~OpenedVersion() {
        if (fd >= 0) {
            SeamClose(fd);
        }
    }
};

// Opens the version file at `path` and reads its header; whether it is a whole version is told
// by its header and its size, without reading its text.
void OpenVersion(const std::string& path, int number, OpenedVersion& version) {
    version.fd = SeamOpenRead(path);
    struct stat info {};
    if (version.fd < 0 || ::fstat(version.fd, &info) != 0) {
        return;
    }
    version.stamp = StampOf(info);
    version.head.assign(kHeaderRoom, '\0');
    const ssize_t count = ReadUpTo(version.fd, version.head.data(), version.head.size());
    if (count < 0) {
        return;
    }
    version.head.resize(static_cast<std::size_t>(count));
    version.header = ParseHeader(version.head, number,
                                 static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)));
}

// The header of the version file at `path` when it is a whole version.
std::optional<Version> WholeVersionHeader(const std::string& path, int number) {
    OpenedVersion version;
    OpenVersion(path, number, version);
    return version.header ? std::optional<Version>(version.header->first) : std::nullopt;
}

// Whether the version file at `path` is a whole version that holds exactly `text`, read in
// pieces and compared as it is read, without taking room for its whole text; `stamp` is the
// file's as it was opened.
Holding VersionHolds(const std::string& path, int number, std::string_view text, FileStamp& stamp) {
    OpenedVersion version;
    OpenVersion(path, number, version);
    if (!version.header) {
        return Holding::NotAVersion;
    }
    stamp = version.stamp;
    if (version.header->first.size != text.size()) {
        return Holding::Other;
    }
    // The text read with the header, then piece by piece to the end.
    std::string_view rest = text;
    auto matches = [&rest](std::string_view read) {
        if (!rest.starts_with(read)) {
            return false;
        }
        rest.remove_prefix(read.size());
        return true;
    };
    if (!matches(std::string_view(version.head).substr(version.header->second))) {
        return Holding::Other;
    }
    std::string piece(kComparePiece, '\0');
    for (;;) {
        const ssize_t count = ReadUpTo(version.fd, piece.data(), piece.size());
        if (count < 0) {
            return Holding::Other;  // what could not be read is not known to be the text
        }
        if (count == 0) {
            return rest.empty() ? Holding::Same : Holding::Other;
        }
        if (!matches(std::string_view(piece.data(), static_cast<std::size_t>(count)))) {
            return Holding::Other;
        }
    }
}

// The newest version of a folder as a keep of this run last compared it, while the text it
// holds is in memory (`text`, kept by `holder`): as long as that version's file stands
// unchanged and no version came after it, the next keep compares with this text instead of
// reading the version again. A version file is written once, as a whole, and never changed.
struct KnownNewest {
    int number = 0;
    FileStamp file;
    std::shared_ptr<const void> holder;
    std::string_view text;
};

// One for each folder, CONFIG.SYS's and AUTOEXEC.BAT's.
KnownNewest& KnownNewestOf(const std::string& folder) {
    static std::map<std::string, KnownNewest> known;
    return known[folder];
}

void Remember(const std::string& folder, int number, const FileStamp& file,
              std::shared_ptr<const void> holder, std::string_view text) {
    // A version file is written once and never changed by this program, so its text is
    // remembered as soon as the file's times could tell another program's change of it.
    if (holder != nullptr && KeptTextTrusted(file, ReadStart(), true)) {
        KnownNewestOf(folder) = {number, file, std::move(holder), text};
    } else {
        KnownNewestOf(folder) = {};
    }
}

// The number of the folder's newest whole version when it holds exactly `bytes`, else 0 (also
// when there is none).
int NewestHolding(const std::string& folder, const std::vector<int>& numbers,
                  std::string_view bytes, const std::shared_ptr<const void>& holder) {
    KnownNewest& known = KnownNewestOf(folder);
    if (!numbers.empty() && known.number == numbers.back() &&
        Unchanged(known.file, StampAt(folder + "/" + VersionFileName(known.number)))) {
        const bool same =
            (known.text.data() == bytes.data() && known.text.size() == bytes.size()) ||
            known.text == bytes;
        return same ? known.number : 0;
    }
    known = {};
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        const std::string path = folder + "/" + VersionFileName(*number);
        FileStamp file;
        switch (VersionHolds(path, *number, bytes, file)) {
            case Holding::NotAVersion:
                continue;
            case Holding::Other:
                return 0;
            case Holding::Same:
                // Known only when the file was the same before and after it was read.
                if (Unchanged(file, StampAt(path))) {
                    Remember(folder, *number, file, holder, bytes);
                    return *number;
                }
                return 0;  // it changed while being read: no text to compare with
        }
    }
    return 0;
}

// Removes the oldest whole versions beyond the newest kKeptVersions. A file that does not read
// as a version is not the history's to remove.
void Prune(const std::string& folder) {
    std::vector<int> whole;
    for (const int number : VersionNumbers(folder)) {
        if (WholeVersionHeader(folder + "/" + VersionFileName(number), number)) {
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
    const FolderSearch search = FindFolder(hostFile);
    return search.folder ? *search.folder : FirstFolderName(hostFile);
}

KeepOutcome KeepVersion(const std::string& hostFile, std::string_view bytes, VersionKind kind,
                        std::shared_ptr<const void> holder) {
    KeepOutcome outcome;
    RemoveLeftoversOfHistory();
    FolderSearch search = FindOrMakeFolder(hostFile);
    if (!search.folder) {
        outcome.reason = std::move(search.refused);
        return outcome;
    }
    const std::optional<std::string>& folder = search.folder;
    const std::vector<int> numbers = VersionNumbers(*folder);
    if (const int newest = NewestHolding(*folder, numbers, bytes, holder); newest > 0) {
        outcome.kept = true;
        outcome.number = newest;
        return outcome;
    }
    // Made only where nothing stands at the name, a link included; a name taken meanwhile (by
    // another run, or planted) makes the next number be tried.
    int number = numbers.empty() ? 1 : numbers.back() + 1;
    std::string path;
    for (int attempt = 0;; ++attempt, ++number) {
        if (number <= 0) {
            outcome.reason = "the versions' numbers ran out";
            return outcome;
        }
        path = *folder + "/" + VersionFileName(number);
        const ReplaceResult written = CreateFileBytes(path, VersionFileText(bytes, kind, Now()));
        if (written.outcome == ReplaceOutcome::Replaced) {
            break;
        }
        struct stat taken {};
        if (attempt == 3 || ::lstat(path.c_str(), &taken) != 0) {
            outcome.reason = written.reason;
            return outcome;
        }
    }
    outcome.kept = outcome.added = true;
    outcome.number = number;
    Remember(*folder, number, StampAt(path), std::move(holder), bytes);
    Prune(*folder);
    return outcome;
}

std::vector<Version> ListVersions(const std::string& hostFile) {
    std::vector<Version> versions;
    const std::optional<std::string> folder = FindFolder(hostFile).folder;
    if (!folder) {
        return versions;
    }
    const std::vector<int> numbers = VersionNumbers(*folder);
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        if (std::optional<Version> version =
                WholeVersionHeader(*folder + "/" + VersionFileName(*number), *number)) {
            versions.push_back(*version);
        }
    }
    return versions;
}

std::optional<std::string> VersionText(const std::string& hostFile, int number) {
    const std::optional<std::string> folder = FindFolder(hostFile).folder;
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
    const std::optional<std::string> folder = FindFolder(hostFile).folder;
    std::error_code ec;
    return folder && fs::remove(*folder + "/" + VersionFileName(number), ec) && !ec;
}

}  // namespace tollvane::history
