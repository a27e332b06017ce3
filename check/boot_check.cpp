#include "check/boot_check.h"

#include <memory>
#include <optional>
#include <string_view>

#include "check/drive_lookup.h"
#include "check/named_files.h"
#include "engine/file_cache.h"
#include "engine/line_file.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"

namespace tollvane::check {

namespace {

using NamesOfLine = void (*)(std::string_view line, std::vector<NamedSpan>& items);

Lookup LookUpItem(DriveLookups& lookups, const NamedSpan& item, char bootDrive) {
    switch (item.kind) {
        case NameKind::BaseDriver:
            return lookups.LookUpBaseDriver(item.name, bootDrive);
        case NameKind::Directory:
            return lookups.LookUp(item.name, bootDrive, Wanted::Directory);
        case NameKind::File:
            break;
    }
    return lookups.LookUp(item.name, bootDrive, Wanted::File);
}

// Checks the lines of a file read whole.
template <typename Lines>
void CheckLines(DriveLookups& lookups, const Lines& lines, char bootDrive, NamesOfLine namesOf,
                FindingDetail detail, FileCheck& check) {
    std::vector<NamedSpan> items;
    for (std::size_t index = 0; index < lines.count(); ++index) {
        const std::string_view line = lines.at(index);
        namesOf(line, items);
        for (const NamedSpan& item : items) {
            const Lookup lookup = LookUpItem(lookups, item, bootDrive);
            if (lookup.presence == Presence::Found) {
                continue;
            }
            Finding finding;
            finding.line = index + 1;
            finding.kind = lookup.presence == Presence::Unmapped ? FindingKind::CannotCheck
                                                                 : FindingKind::Missing;
            if (detail == FindingDetail::Whole) {
                finding.statement = std::string(line);
                finding.name = lookup.os2Path;
            }
            finding.directory = item.kind == NameKind::Directory;
            finding.drive = lookup.drive;
            check.findings.push_back(std::move(finding));
        }
    }
}

struct HeldLines {
    const engine::FileText& text;
    std::size_t count() const { return text.LineCount(); }
    std::string_view at(std::size_t index) const { return text.Line(index); }
};

struct ReadLines {
    const engine::TextLines& text;
    std::size_t count() const { return text.lines.size(); }
    std::string_view at(std::size_t index) const { return text.lines[index]; }
};

FileCheck CheckFile(DriveLookups& lookups, const std::string& path, char bootDrive,
                    NamesOfLine namesOf, FindingDetail detail) {
    FileCheck check;
    check.path = path;
    // Mostly the text that the pages have just read, without a copy of its lines.
    if (const std::shared_ptr<const engine::FileText> held = engine::WholeTextAt(path)) {
        check.read = true;
        CheckLines(lookups, HeldLines{*held}, bootDrive, namesOf, detail, check);
        return check;
    }
    // Otherwise read as a lookup reads, which also takes a text whose read failed only after its
    // end (its Ctrl-Z). A file read only in part is not checked at all: a verdict on half a file
    // would be taken for one on the whole.
    engine::TextLines text;
    if (engine::ReadTextFile(path, text) != engine::ReadOutcome::Read) {
        return check;
    }
    check.read = true;
    CheckLines(lookups, ReadLines{text}, bootDrive, namesOf, detail, check);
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
    DriveLookups lookups;
    return CheckFile(lookups, path, bootDrive, NamesOfConfigLine, FindingDetail::Whole);
}

FileCheck CheckAutoexec(const std::string& path, char bootDrive) {
    DriveLookups lookups;
    return CheckFile(lookups, path, bootDrive, NamesOfAutoexecLine, FindingDetail::Whole);
}

BootCheck CheckBootFiles(const std::string& config, const std::string& autoexec,
                         FindingDetail detail) {
    BootCheck check;
    const char bootDrive = BootDriveOf(config);
    // Both files name the same drives and directories: they are looked at once for the two.
    DriveLookups lookups(detail == FindingDetail::Whole);
    check.config = CheckFile(lookups, config, bootDrive, NamesOfConfigLine, detail);
    if (!autoexec.empty()) {
        check.autoexec = CheckFile(lookups, autoexec, bootDrive, NamesOfAutoexecLine, detail);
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
