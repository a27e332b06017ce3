#include "platform/base/host_drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"
#include "resources/embedded.h"

namespace fs = std::filesystem;

namespace tollvane {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDirectory() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

std::string DriveTableDirectory() {
    return PrefixDirectory() + "/dosdevices";
}

// The components of `text` between separators; empty components ("C:\\DIR\\") are dropped.
std::vector<std::string> SplitComponents(std::string_view text) {
    std::vector<std::string> components;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsPathSeparator(text[i])) {
            if (i > start) {
                components.emplace_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return components;
}

// `directory` followed by the entry `name`, as fs::path's "/=" joins them.
std::string Joined(const std::string& directory, std::string_view name) {
    std::string joined = directory;
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

// The name of the entry of `directory` that `component` stands for: the entry of exactly that
// name, else the first one (in name order) that differs only in case; nullopt when there is
// none.
std::optional<std::string> FoundEntry(const std::string& directory, const std::string& component) {
    struct stat info {};
    if (::lstat(Joined(directory, component).c_str(), &info) == 0) {
        return component;
    }
    std::optional<std::string> first;
    if (DIR* dir = directory.empty() ? nullptr : ::opendir(directory.c_str()); dir != nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != ".." && EqualsIgnoringCase(name, component) &&
                (!first || name < *first)) {
                first = std::string(name);
            }
        }
        ::closedir(dir);
    }
    return first;
}

// The entry's name, else the component as typed, so that a new file gets the name the user
// gave it.
std::string MatchComponent(const std::string& directory, const std::string& component) {
    return FoundEntry(directory, component).value_or(component);
}

// MatchComponent, taken from the entries remembered while a DriveTableScope lives.
std::string MatchRememberedComponent(const std::string& directory, const std::string& component);

// Walks `components` down from `base`. ".." never climbs above `floor` (a drive's root), as
// on OS/2, where "C:\.." is "C:\". The paths are joined as text: `base` and `floor` come
// without a trailing separator (a drive's canonical directory, the working directory).
std::string Walk(std::string base, const std::vector<std::string>& components,
                 const std::string* floor) {
    for (const std::string& component : components) {
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            if ((floor == nullptr || base != *floor) && !base.empty() && base != "/") {
                const std::size_t cut = base.rfind('/');
                base.resize(cut == std::string::npos ? 0 : cut == 0 ? 1 : cut);
            }
            continue;
        }
        base = Joined(base, MatchRememberedComponent(base, component));
    }
    return base;
}

fs::path WorkingDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) {
        return fs::path(".");
    }
    return cwd;
}

bool WithinDirectory(const fs::path& path, const fs::path& root, fs::path* rest) {
    fs::path relative = path.lexically_relative(root);
    if (relative.empty()) {
        return false;
    }
    auto first = relative.begin();
    if (first != relative.end() && *first == "..") {
        return false;
    }
    *rest = relative;
    return true;
}

// Writes a sample file into a new drive, unless a file of that name (in any case) is there.
void PlaceSample(const fs::path& directory, const std::string& name) {
    std::optional<std::string_view> bytes = EmbeddedResource("samples/" + name);
    if (!bytes || MatchComponent(directory.string(), name) != name ||
        fs::exists(fs::symlink_status(directory / name))) {
        return;
    }
    std::string target = (directory / name).string();
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;  // it appeared meanwhile, or the drive cannot take it: either way leave it be
    }
    std::string_view rest = *bytes;
    bool ok = true;
    while (!rest.empty()) {
        ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ok = false;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(target.c_str());  // our own half-written file, never one of the user's
    }
}

// Makes the empty stand-ins of the programs, drivers and directories that the sample files
// name (samples/stand-ins.txt: one path a line below the drive's root, "\" last for a
// directory), so that the sample drive is a consistent system. Nothing there is replaced.
void PlaceStandIns(const fs::path& drive) {
    std::optional<std::string_view> list = EmbeddedResource("samples/stand-ins.txt");
    std::string_view rest = list.value_or(std::string_view());
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string line(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::replace(line.begin(), line.end(), '\\', '/');
        const fs::path path = drive / line;
        std::error_code ec;
        if (line.back() == '/') {
            fs::create_directories(path, ec);
            continue;
        }
        fs::create_directories(path.parent_path(), ec);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void PlaceSettingsFile(const fs::path& prefix) {
    std::string path = (prefix / "tollvane.ini").string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    std::string text = DefaultPrefixSettingsText();
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
    }
}

}  // namespace

std::optional<char> DriveLetterOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
        return AsciiUpper(path[0]);
    }
    return std::nullopt;
}

namespace {

// What is looked up while a DriveTableScope lives: the drives, by letter from A, and the entry
// that each component named in each directory walked, keyed by the directory's host path, a
// NUL, and the component as typed. Only entries that were there are remembered: a component
// that named nothing is looked for again at each walk, so that a file made meanwhile, under
// whatever case, is found as it would be without a scope.
struct DriveMemory {
    int scopes = 0;
    std::array<std::optional<std::optional<std::string>>, 26> drives;
    std::unordered_map<std::string, std::string> entries;
};

DriveMemory& RememberedDrives() {
    static DriveMemory memory;
    return memory;
}

std::optional<std::string> LookUpDrive(char letter);

}  // namespace

DriveTableScope::DriveTableScope() {
    ++RememberedDrives().scopes;
}

DriveTableScope::~DriveTableScope() {
    DriveMemory& memory = RememberedDrives();
    if (--memory.scopes == 0) {
        memory.drives = {};
        memory.entries.clear();
    }
}

namespace {

std::string MatchRememberedComponent(const std::string& directory, const std::string& component) {
    DriveMemory& memory = RememberedDrives();
    if (memory.scopes == 0) {
        return MatchComponent(directory, component);
    }
    std::string key = directory;
    key += '\0';
    key += component;
    if (const auto known = memory.entries.find(key); known != memory.entries.end()) {
        return known->second;
    }
    std::optional<std::string> found = FoundEntry(directory, component);
    if (!found) {
        return component;
    }
    return memory.entries.emplace(std::move(key), std::move(*found)).first->second;
}

}  // namespace

std::optional<std::string> DriveDirectory(char letter) {
    if (!IsAsciiLetter(letter)) {
        return std::nullopt;
    }
    DriveMemory& memory = RememberedDrives();
    if (memory.scopes == 0) {
        return LookUpDrive(letter);
    }
    std::optional<std::optional<std::string>>& known = memory.drives[AsciiUpper(letter) - 'A'];
    if (!known) {
        known = LookUpDrive(letter);
    }
    return *known;
}

namespace {

std::optional<std::string> LookUpDrive(char letter) {
    const char lower = AsciiLower(letter);
    const char upper = AsciiUpper(letter);
    std::string table = DriveTableDirectory();
    for (char c : {lower, upper}) {
        std::error_code ec;
        fs::path entry = fs::path(table) / (std::string(1, c) + ":");
        if (!fs::exists(fs::symlink_status(entry, ec))) {
            continue;
        }
        fs::path target = fs::canonical(entry, ec);
        if (ec || !fs::is_directory(target, ec)) {
            return std::nullopt;  // a link to nowhere: the drive is not present
        }
        return target.string();
    }
    return std::nullopt;
}

}  // namespace

char CurrentDriveLetter() {
    if (auto os2 = Os2PathForHost(WorkingDirectory().string())) {
        return (*os2)[0];
    }
    return LoadPrefixSettings().bootDrive;
}

PathSplit SplitLastComponent(const std::string& path) {
    std::size_t cut = std::string::npos;
    if (IsHostPath(path)) {
        cut = path.rfind('/');
    } else {
        cut = path.find_last_of("\\/");
        if (cut == std::string::npos && DriveLetterOf(path)) {
            cut = 1;
        }
    }
    if (cut == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

std::string PrefixDirectory() {
    std::string prefix = EnvironmentValue("TOLLVANE_PREFIX");
    if (!prefix.empty()) {
        return prefix;
    }
    std::string data = EnvironmentValue("XDG_DATA_HOME");
    if (!data.empty() && data[0] == '/') {  // a relative XDG directory is to be ignored
        return data + "/tollvane";
    }
    return HomeDirectory() + "/.local/share/tollvane";
}

void EnsurePrefix() {
    fs::path prefix = PrefixDirectory();
    std::error_code ec;
    fs::create_directories(prefix, ec);
    fs::path table = prefix / "dosdevices";
    if (fs::exists(fs::symlink_status(table, ec))) {
        return;  // the prefix is set up: its drive table is the user's
    }
    fs::path driveC = prefix / "drive_c";
    fs::create_directory(driveC, ec);
    if (fs::is_directory(driveC, ec)) {
        // The stand-ins go only into an empty drive: never beside files that the user put there.
        const bool empty = fs::is_empty(driveC, ec) && !ec;
        PlaceSample(driveC, "CONFIG.SYS");
        PlaceSample(driveC, "AUTOEXEC.BAT");
        if (empty) {
            PlaceStandIns(driveC);
        }
    }
    PlaceSettingsFile(prefix);

    // The drive table appears whole or not at all: it is built under another name and renamed,
    // so that an interrupted start never leaves a table without drive C.
    static std::atomic<unsigned> counter{0};
    fs::path building = prefix / (".dosdevices-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter.fetch_add(1)));
    if (!fs::create_directory(building, ec)) {
        return;
    }
    fs::create_directory_symlink("../drive_c", building / "c:", ec);
    if (ec || ::rename(building.c_str(), table.c_str()) != 0) {
        fs::remove_all(building, ec);  // another start was quicker, or the prefix is read-only
    }
}

namespace {

// The host path of `path`, however long.
std::optional<std::string> ResolveWithoutLimit(const std::string& path, std::string& whyNot) {
    if (path.empty()) {
        whyNot = "no path given";
        return std::nullopt;
    }
    if (IsHostPath(path)) {
        return path;
    }
    if (path.size() >= 2 && path[1] == ':' && !DriveLetterOf(path)) {
        whyNot = "invalid drive \"";
        whyNot.append(path, 0, 2);
        whyNot += "\": a drive is a letter from A to Z";
        return std::nullopt;
    }
    if (std::optional<char> letter = DriveLetterOf(path)) {
        std::optional<std::string> root = DriveDirectory(*letter);
        if (!root) {
            whyNot = std::string("drive ") + *letter + ": is not mapped to a host directory";
            return std::nullopt;
        }
        std::string_view rest = std::string_view(path).substr(2);
        std::vector<std::string> components = SplitComponents(rest);
        // "C:name" is relative to the drive's current directory: the working directory when it
        // lies on that drive, else the drive's root.
        std::string base = *root;
        if (!rest.empty() && !IsPathSeparator(rest[0])) {
            std::optional<std::string> cwd = Os2PathForHost(WorkingDirectory().string());
            if (cwd && (*cwd)[0] == *letter) {
                base = WorkingDirectory().string();
            }
        }
        return Walk(std::move(base), components, &*root);
    }
    if (IsPathSeparator(path[0])) {  // "\name": the root of the current drive
        const char current = CurrentDriveLetter();
        std::optional<std::string> root = DriveDirectory(current);
        if (!root) {
            whyNot = std::string("drive ") + current + ": is not mapped to a host directory";
            return std::nullopt;
        }
        return Walk(*root, SplitComponents(path), &*root);
    }
    return Walk(WorkingDirectory().string(), SplitComponents(path), nullptr);
}

}  // namespace

std::optional<std::string> ResolveHostPath(const std::string& path) {
    std::string whyNot;
    return ResolveHostPath(path, whyNot);
}

std::optional<std::string> ResolveHostPath(const std::string& path, std::string& whyNot) {
    std::optional<std::string> host = ResolveWithoutLimit(path, whyNot);
    if (host && host->size() >= static_cast<std::size_t>(PATH_MAX) && !IsHostPath(path) &&
        !DriveLetterOf(path) && !IsPathSeparator(path[0])) {
        // A name relative to a working directory that lies too deep for an absolute path
        // still names a file the system can reach: from the working directory itself.
        std::vector<std::string> components = SplitComponents(path);
        if (std::find(components.begin(), components.end(), "..") == components.end()) {
            std::string relative = Walk(".", components, nullptr);
            if (relative.size() < static_cast<std::size_t>(PATH_MAX)) {
                return relative;
            }
        }
    }
    if (host && host->size() >= static_cast<std::size_t>(PATH_MAX)) {
        whyNot = "the path is too long for the system (";
        whyNot += std::to_string(host->size());
        whyNot += " characters, at most ";
        whyNot += std::to_string(PATH_MAX - 1);
        whyNot += ")";
        return std::nullopt;
    }
    return host;
}

std::optional<std::string> Os2PathForHost(const std::string& hostPath) {
    if (hostPath.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::path absolute =
        fs::path(hostPath).is_absolute() ? fs::path(hostPath) : WorkingDirectory() / hostPath;
    fs::path normal = fs::weakly_canonical(absolute, ec);
    if (ec) {
        normal = absolute.lexically_normal();
    }
    std::optional<char> best;
    fs::path bestRest;
    std::size_t bestLength = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<std::string> root = DriveDirectory(letter);
        fs::path rest;
        if (root && WithinDirectory(normal, *root, &rest) && (!best || root->size() > bestLength)) {
            best = letter;
            bestRest = rest;
            bestLength = root->size();
        }
    }
    if (!best) {
        return std::nullopt;
    }
    std::string os2 = std::string(1, *best) + ":\\";
    bool first = true;
    for (const fs::path& component : bestRest) {
        if (component == "." || component.empty()) {
            continue;
        }
        if (!first) {
            os2 += '\\';
        }
        os2 += component.string();
        first = false;
    }
    return os2;
}

std::uint32_t MappedDriveMap() {
    std::uint32_t map = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (DriveDirectory(letter)) {
            map |= 1u << (letter - 'A');
        }
    }
    return map;
}

}  // namespace tollvane
