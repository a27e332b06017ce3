#include "check/boot_check.h"

#include <optional>

#include "check/drive_lookup.h"
#include "check/named_files.h"
#include "engine/line_file.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"

namespace tollvane::check {

namespace {

using NamesOfLine = std::vector<NamedItem> (*)(std::string_view line);

Lookup LookUpItem(const NamedItem& item, char bootDrive) {
    switch (item.kind) {
        case NameKind::BaseDriver:
            return LookUpBaseDriver(item.name, bootDrive);
        case NameKind::Directory:
            return LookUp(item.name, bootDrive, Wanted::Directory);
        case NameKind::File:
            break;
    }
    return LookUp(item.name, bootDrive, Wanted::File);
}

FileCheck CheckFile(const std::string& path, char bootDrive, NamesOfLine namesOf) {
    FileCheck check;
    check.path = path;
    engine::TextLines text;
    // A file read only in part is not checked at all: a verdict on half a file would be taken
    // for one on the whole.
    if (engine::ReadTextFile(path, text) != engine::ReadOutcome::Read) {
        return check;
    }
    check.read = true;
    for (std::size_t index = 0; index < text.lines.size(); ++index) {
        const std::string& line = text.lines[index];
        for (const NamedItem& item : namesOf(line)) {
            const Lookup lookup = LookUpItem(item, bootDrive);
            if (lookup.presence == Presence::Found) {
                continue;
            }
            Finding finding;
            finding.line = index + 1;
            finding.statement = line;
            finding.kind = lookup.presence == Presence::Unmapped ? FindingKind::CannotCheck
                                                                 : FindingKind::Missing;
            finding.name = lookup.os2Path;
            finding.directory = item.kind == NameKind::Directory;
            finding.drive = lookup.drive;
            check.findings.push_back(std::move(finding));
        }
    }
    return check;
}

// Counts the statements whose findings (of one line, next to each other) are of `kind` at
// least once, or, with `onlyKind`, all of `kind`.
std::size_t CountStatements(const FileCheck& file, FindingKind kind, bool onlyKind) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < file.findings.size();) {
        const std::size_t line = file.findings[at].line;
        bool any = false;
        bool all = true;
        for (; at < file.findings.size() && file.findings[at].line == line; ++at) {
            any = any || file.findings[at].kind == kind;
            all = all && file.findings[at].kind == kind;
        }
        count += (onlyKind ? all : any) ? 1 : 0;
    }
    return count;
}

}  // namespace

char BootDriveOf(const std::string& configPath) {
    std::optional<std::string> os2 =
        IsHostPath(configPath) ? Os2PathForHost(configPath) : std::optional(configPath);
    if (os2 && DriveLetterOf(*os2)) {
        // "X:\CONFIG.SYS" and "X:CONFIG.SYS": the file lies in the root of drive X.
        const std::string rest = os2->substr(2);
        const std::size_t separator = rest.find_last_of("\\/");
        if (separator == std::string::npos || separator == 0) {
            return AsciiUpper((*os2)[0]);
        }
    }
    return LoadPrefixSettings().bootDrive;
}

FileCheck CheckConfigSys(const std::string& path, char bootDrive) {
    return CheckFile(path, bootDrive, ConfigNames);
}

FileCheck CheckAutoexec(const std::string& path, char bootDrive) {
    return CheckFile(path, bootDrive, AutoexecNames);
}

BootCheck CheckBootFiles(const std::string& config, const std::string& autoexec) {
    BootCheck check;
    const char bootDrive = BootDriveOf(config);
    check.config = CheckConfigSys(config, bootDrive);
    if (!autoexec.empty()) {
        check.autoexec = CheckAutoexec(autoexec, bootDrive);
    }
    return check;
}

std::size_t MissingStatements(const FileCheck& file) {
    return CountStatements(file, FindingKind::Missing, false);
}

std::size_t MissingStatements(const BootCheck& check) {
    return MissingStatements(check.config) +
           (check.autoexec ? MissingStatements(*check.autoexec) : 0);
}

std::size_t UncheckedStatements(const BootCheck& check) {
    return CountStatements(check.config, FindingKind::CannotCheck, true) +
           (check.autoexec ? CountStatements(*check.autoexec, FindingKind::CannotCheck, true) : 0);
}

}  // namespace tollvane::check
