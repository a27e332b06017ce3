#include "check/host_directories.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace fs = std::filesystem;

namespace tollvane::check {

namespace {

// Whether `os2Path` is "X:" and a separator followed by plain names only: none empty (but the
// last, after a separator that ends a directory's name), none "." or "..". The others
// ("C:\OS2\..\X.SYS", "C:\OS2\\X.SYS") are left to ResolveHostPath, which knows where ".." stops.
bool PlainName(std::string_view os2Path) {
    if (os2Path.size() < 3 || os2Path[1] != ':' || !IsAsciiLetter(os2Path[0]) ||
        !IsPathSeparator(os2Path[2])) {
        return false;
    }
    std::size_t start = 3;
    for (std::size_t at = 3; at <= os2Path.size(); ++at) {
        if (at < os2Path.size() && !IsPathSeparator(os2Path[at])) {
            continue;
        }
        const std::string_view component = os2Path.substr(start, at - start);
        if ((component.empty() && at < os2Path.size()) || component == "." || component == "..") {
            return false;
        }
        start = at + 1;
    }
    return true;
}

// How long after its last change a directory must have been looked at for its times to show any
// later change: the file system's clock advances in ticks of a few milliseconds, and file systems
// that keep whole seconds only need longer.
constexpr long long kSettledNanoseconds = 50'000'000;
constexpr long long kSettledOnCoarseTimes = 2'500'000'000;
// More directories than any pair of files names in practice; past that, all are looked at anew.
constexpr std::size_t kMostKeptDirectories = 4096;

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// What tells a directory unchanged: which directory it is and its two times.
struct DirectoryStatus {
    dev_t device = 0;
    ino_t inode = 0;
    long long modified = 0;
    long long changed = 0;

    bool operator==(const DirectoryStatus&) const = default;
};

// What a host directory was found to hold: its entries as asked for, and its names once a name
// was not found as written.
struct FoundEntry {
    std::optional<std::string> path;
    EntryKind kind = EntryKind::Unknown;
};

struct KeptDirectory {
    std::uint64_t run = 0;  // the check that last looked at its status
    bool trusted = false;   // its status then would show any later change
    DirectoryStatus status;
    std::unordered_map<std::string, FoundEntry> entries;
    std::optional<std::vector<std::string>> listing;
};

std::unordered_map<std::string, KeptDirectory>& KeptDirectories() {
    static std::unordered_map<std::string, KeptDirectory> kept;
    return kept;
}

std::uint64_t& LastRun() {
    static std::uint64_t run = 0;
    return run;
}

// The directory as this check finds it: its status is looked at once in each check, and what
// an earlier check found in it stays only while that status is the one that was trusted then.
KeptDirectory& LookedAt(const std::string& directory, std::uint64_t run) {
    std::unordered_map<std::string, KeptDirectory>& all = KeptDirectories();
    auto found = all.find(directory);
    if (found == all.end()) {
        if (all.size() >= kMostKeptDirectories) {
            all.clear();
        }
        found = all.emplace(directory, KeptDirectory{}).first;
    }
    KeptDirectory& kept = found->second;
    if (kept.run == run) {
        return kept;
    }
    kept.run = run;
    // The moment is taken before the status: a change after it shows in a later status.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat info {};
    const bool known = ::stat(directory.c_str(), &info) == 0;
    DirectoryStatus status;
    if (known) {
        status = {info.st_dev, info.st_ino, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
    }
    if (!known || !kept.trusted || !(kept.status == status)) {
        kept.entries.clear();
        kept.listing.reset();
    }
    const bool coarse = info.st_mtim.tv_nsec == 0 && info.st_ctim.tv_nsec == 0;
    kept.status = status;
    kept.trusted = known && Nanoseconds(now) - std::max(status.modified, status.changed) >
                                (coarse ? kSettledOnCoarseTimes : kSettledNanoseconds);
    return kept;
}

EntryKind KindOf(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::regular:
            return EntryKind::File;
        case fs::file_type::directory:
            return EntryKind::Directory;
        case fs::file_type::symlink:
            return EntryKind::Unknown;  // what it leads to may change on its own
        default:
            return EntryKind::Other;
    }
}

// The entry of exactly that name, else the first one (in name order) that differs only in
// case.
FoundEntry FindEntry(KeptDirectory& kept, const std::string& directory, std::string_view entry) {
    std::string path = (fs::path(directory) / entry).string();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status)) {
        return {std::move(path), KindOf(status)};
    }
    if (!kept.listing) {
        std::vector<std::string> names;
        for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        kept.listing = std::move(names);
    }
    const std::string* first = nullptr;
    for (const std::string& name : *kept.listing) {
        if (EqualsIgnoringCase(name, entry) && (first == nullptr || name < *first)) {
            first = &name;
        }
    }
    if (first == nullptr) {
        return {};
    }
    return {(fs::path(directory) / *first).string(), EntryKind::Unknown};
}

}  // namespace

HostDirectories::HostDirectories() : run_(++LastRun()) {}

const std::optional<std::string>& HostDirectories::ResolveDrive(char letter) {
    if (letter < 'A' || letter > 'Z') {
        return noDrive_;
    }
    DriveRoot& drive = drives_[static_cast<std::size_t>(letter - 'A')];
    // A drive of the table whose link leads nowhere is no more present than one the table lacks:
    // the files on it cannot be looked at.
    drive.host = DriveDirectory(letter);
    drive.resolved = true;
    return drive.host;
}

bool HostDirectories::SameDrivesAs(const HostDirectories& earlier) {
    for (std::size_t index = 0; index < earlier.drives_.size(); ++index) {
        const DriveRoot& drive = earlier.drives_[index];
        if (drive.resolved && Drive(static_cast<char>('A' + index)) != drive.host) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> HostDirectories::HostPath(const std::string& os2Path, EntryKind* kind) {
    if (kind != nullptr) {
        *kind = EntryKind::Unknown;
    }
    if (!PlainName(os2Path)) {
        return ResolveHostPath(os2Path);
    }
    const std::size_t cut = os2Path.find_last_of("\\/");
    const std::optional<std::string> directory =
        Directory(std::string_view(os2Path).substr(0, cut + 1));
    const std::string_view entry = std::string_view(os2Path).substr(cut + 1);
    if (!directory || entry.empty()) {
        return directory;
    }
    return Entry(*directory, entry, kind);
}

std::optional<std::string> HostDirectories::Directory(std::string_view os2Directory) {
    if (os2Directory.size() == 3) {
        return Drive(AsciiUpper(os2Directory[0]));  // "X:\"
    }
    std::string key(os2Directory);
    if (const auto known = directories_.find(key); known != directories_.end()) {
        return known->second;
    }
    // The directory it lies in, then its own entry there, as a walk down from the root finds it.
    const std::size_t cut = os2Directory.find_last_of("\\/", os2Directory.size() - 2);
    std::optional<std::string> host = Directory(os2Directory.substr(0, cut + 1));
    if (host) {
        host = Entry(*host, os2Directory.substr(cut + 1, os2Directory.size() - cut - 2));
    }
    directories_.emplace(std::move(key), host);
    return host;
}

std::optional<std::string> HostDirectories::Entry(const std::string& directory,
                                                  std::string_view entry, EntryKind* kind) {
    KeptDirectory& kept = LookedAt(directory, run_);
    std::string key(entry);
    auto found = kept.entries.find(key);
    if (found == kept.entries.end()) {
        found = kept.entries.emplace(std::move(key), FindEntry(kept, directory, entry)).first;
    }
    if (kind != nullptr) {
        *kind = found->second.kind;
    }
    return found->second.path;
}

}  // namespace tollvane::check
