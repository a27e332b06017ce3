/*
 * Gives one run its own drive letters by building a temporary prefix directory and pointing
 * TOLLVANE_PREFIX at it. An X=DIR text is first parsed into a mapping; the mappings are then laid
 * over links copied from the current prefix's drive table, and its settings file is linked in
 * beside them. Since the prefix directory is read from the environment on every call, later path
 * lookups follow the new table. One static record holds what was made and the variable's former
 * value, which the unmapping uses to take it all away.
 */
#include "platform/base/run_drives.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/host_drives.h"

namespace fs = std::filesystem;

namespace {

// What the run set up, kept so that the end of the run (or a signal) can take it away again.
struct RunPrefix {
    std::string directory;
    std::vector<std::string> links;  // every link of the run's drive table, and the settings
    std::string table;
    // Tells a variable that was not set from one set to an empty text, which previousPrefix alone
    // cannot.
    bool hadPrefix = false;
    std::string previousPrefix;
};

RunPrefix& Mapped() {
    static RunPrefix mapped;
    return mapped;
}

std::string DriveName(char letter) {
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) +
           ":";
}

}  // namespace

std::optional<DriveMapping> ParseDriveMapping(const std::string& text, std::string* error) {
    // Accepts "D=/tmp" ("=" at index 1) and "D:=/tmp" ("=" at index 2 after a colon). An "=" at
    // index 0 is refused, so a letter does stand before it.
    std::size_t equals = text.find('=');
    const bool colon = equals == 2 && text[1] == ':';
    if (equals == std::string::npos || (equals != 1 && !colon) ||
        !std::isalpha(static_cast<unsigned char>(text[0])) ||
        static_cast<unsigned char>(text[0]) > 127) {
        *error = "expected a drive letter and a directory, X=DIR, not " + text;
        return std::nullopt;
    }
    const std::string directory = text.substr(equals + 1);
    std::error_code ec;
    // Made absolute because the text of a relative link would be followed from the run's table,
    // not from the working directory.
    const fs::path absolute = fs::absolute(directory, ec);
    if (directory.empty() || ec || !fs::is_directory(absolute, ec)) {
        *error = "drive " + std::string(1, static_cast<char>(std::toupper(text[0]))) + ": " +
                 (directory.empty() ? std::string("no directory given")
                                    : directory + " is not a directory");
        return std::nullopt;
    }
    return DriveMapping{static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))),
                        absolute.lexically_normal().string()};
}

std::optional<std::string> MapDrivesForThisRun(const std::vector<DriveMapping>& drives,
                                               std::string* error) {
    // Must come before PrefixDirectory() is asked, which would otherwise answer with the previous
    // run's temporary directory. An empty list therefore just unmaps, and returns nullopt without
    // setting an error.
    UnmapDrivesForThisRun();
    if (drives.empty()) {
        return std::nullopt;
    }
    const fs::path prefix = tollvane::PrefixDirectory();
    std::string pattern = (fs::temp_directory_path() / "tollvane-drives-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern is the real path from here on.
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error =
            "cannot make a directory for the run's drives in " + fs::temp_directory_path().string();
        return std::nullopt;
    }
    RunPrefix& mapped = Mapped();
    mapped.directory = pattern;
    mapped.table = pattern + "/dosdevices";
    std::error_code ec;
    fs::create_directory(mapped.table, ec);

    auto link = [&](const fs::path& target, const std::string& at) {
        std::error_code linkError;
        fs::create_symlink(target, at, linkError);
        if (!linkError) {
            mapped.links.push_back(at);
        }
        return !linkError;
    };
    // The prefix's drives, each to the directory its link leads to now; a link that leads
    // nowhere stays one, so the drive is missing in this run too.
    for (fs::directory_iterator it(prefix / "dosdevices", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':') {
            continue;
        }
        bool overridden = false;
        for (const DriveMapping& drive : drives) {
            overridden = overridden || DriveName(drive.letter) == DriveName(name[0]);
        }
        if (overridden) {
            continue;
        }
        std::error_code resolve;
        // A link such as "../drive_c" would lead into the temporary directory if copied as it
        // stands, so its resolved target is used.
        fs::path target = fs::canonical(it->path(), resolve);
        if (resolve) {
            target = fs::read_symlink(it->path(), resolve);
        }
        link(target, mapped.table + "/" + DriveName(name[0]));
    }
    for (const DriveMapping& drive : drives) {
        // A letter given twice fails here, as its link already exists.
        if (!link(drive.directory, mapped.table + "/" + DriveName(drive.letter))) {
            *error = "cannot map drive " + std::string(1, drive.letter) + ": to " + drive.directory;
            UnmapDrivesForThisRun();
            return std::nullopt;
        }
    }
    // The boot drive and the memory stay the prefix's.
    if (fs::exists(prefix / "tollvane.ini", ec)) {
        link(prefix / "tollvane.ini", mapped.directory + "/tollvane.ini");
    }

    const char* previous = std::getenv("TOLLVANE_PREFIX");
    mapped.hadPrefix = previous != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv.
    mapped.previousPrefix = previous != nullptr ? previous : "";
    ::setenv("TOLLVANE_PREFIX", mapped.directory.c_str(), 1);
    return mapped.directory;
}

void UnmapDrivesForThisRun() {
    RunPrefix& mapped = Mapped();
    if (mapped.directory.empty()) {
        return;
    }
    // Links go first, then the table, then the directory, because rmdir removes only empty
    // directories. Unlinking leaves the targets alone.
    for (const std::string& at : mapped.links) {
        ::unlink(at.c_str());
    }
    ::rmdir(mapped.table.c_str());
    ::rmdir(mapped.directory.c_str());
    mapped.directory.clear();
    mapped.links.clear();
    if (mapped.hadPrefix) {
        ::setenv("TOLLVANE_PREFIX", mapped.previousPrefix.c_str(), 1);
    } else {
        ::unsetenv("TOLLVANE_PREFIX");
    }
}
