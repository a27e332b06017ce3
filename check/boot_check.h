#pragma once
// The boot check: the statements of CONFIG.SYS, and the PATH of AUTOEXEC.BAT, that name files
// or directories that the mapped drives do not hold. The most common reason why an edited
// CONFIG.SYS no longer starts the system is a driver, file system or program that is not where
// a statement says. The check only reads: it never changes a file.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tollvane::check {

enum class FindingKind {
    Missing,      // the file or directory is not there
    CannotCheck,  // it lies on a drive that the drive table does not map, or where the system
                  // refuses to look (`reason`)
};

// A statement as a finding shows it: up to 80 characters as they stand, a longer one cut there
// and followed by "...", so that a finding's size does not grow with its line's.
inline constexpr std::size_t kShownStatement = 80;

// One name of one statement that is not there, or cannot be looked for.
struct Finding {
    std::size_t line = 0;   // from 1
    std::string statement;  // the line as it stands in the file, cut as kShownStatement says
    FindingKind kind = FindingKind::Missing;
    std::string name;        // the full name looked for, or a BASEDEV= name as written
    bool directory = false;  // a directory (a search list's, the swap file's) and not a file
    char drive = 0;          // the drive it was looked for on, in capitals
    std::string reason;      // CannotCheck on a mapped drive: why, in the system's words
};

// The check of one file.
struct FileCheck {
    std::string path;   // as given
    bool read = false;  // false: the file could not be read whole, and nothing was checked
    // In the order of the lines; none with FindingDetail::ForVerdict.
    std::vector<Finding> findings;
    // The statements that name at least one file or directory that is not there, and those
    // that name something on a drive that is not mapped and nothing that is missing: counted
    // whatever the detail, as the verdict tells them.
    std::size_t missingStatements = 0;
    std::size_t uncheckedStatements = 0;
};

struct BootCheck {
    FileCheck config;
    std::optional<FileCheck> autoexec;  // when one was given
};

// The drive that a CONFIG.SYS starts the system from, on which its names without a drive lie:
// the drive in whose root it lies, else the prefix's boot drive.
char BootDriveOf(const std::string& configPath);

FileCheck CheckConfigSys(const std::string& path, char bootDrive);
FileCheck CheckAutoexec(const std::string& path, char bootDrive);

// What a check keeps: every finding, or only the counts that the verdict is told from (no
// finding at all), as the status line shows no finding.
enum class FindingDetail { Whole, ForVerdict };

// Checks CONFIG.SYS at `config`, on the drive BootDriveOf gives, and the AUTOEXEC.BAT at
// `autoexec` (none when it is empty) with the same boot drive.
BootCheck CheckBootFiles(const std::string& config, const std::string& autoexec,
                         FindingDetail detail = FindingDetail::Whole);

// The statements that name at least one file or directory that is not there.
std::size_t MissingStatements(const FileCheck& file);
std::size_t MissingStatements(const BootCheck& check);
// The statements whose names cannot all be looked for, and of which none is missing.
std::size_t UncheckedStatements(const BootCheck& check);

}  // namespace tollvane::check
