#include "check/boot_check.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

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

// Checks the lines of a file read whole: counts the statements that name something missing, or
// something that cannot be looked for, and with FindingDetail::Whole lists every such name.
template <typename Lines>
void CheckLines(DriveLookups& lookups, const Lines& lines, char bootDrive, NamesOfLine namesOf,
                FindingDetail detail, FileCheck& check) {
    std::vector<NamedSpan> items;
    const std::size_t count = lines.count();
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view line = lines.at(index);
        namesOf(line, items);
        bool missing = false;
        bool unchecked = false;
        for (const NamedSpan& item : items) {
            Lookup lookup = LookUpItem(lookups, item, bootDrive);
            if (lookup.presence == Presence::Found) {
                continue;
            }
            const bool unmapped = lookup.presence == Presence::Unmapped;
            missing = missing || !unmapped;
            unchecked = unchecked || unmapped;
            if (detail == FindingDetail::Whole) {
                Finding& finding = check.findings.emplace_back();
                finding.line = index + 1;
                finding.statement.assign(line);
                finding.kind = unmapped ? FindingKind::CannotCheck : FindingKind::Missing;
                finding.name = std::move(lookup.os2Path);
                finding.directory = item.kind == NameKind::Directory;
                finding.drive = lookup.drive;
            }
        }
        // A statement with one name missing is missing, whatever else it names.
        check.missingStatements += missing ? 1 : 0;
        check.uncheckedStatements += unchecked && !missing ? 1 : 0;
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
    return file.missingStatements;
}

std::size_t MissingStatements(const BootCheck& check) {
    return MissingStatements(check.config) +
           (check.autoexec ? MissingStatements(*check.autoexec) : 0);
}

std::size_t UncheckedStatements(const BootCheck& check) {
    return check.config.uncheckedStatements +
           (check.autoexec ? check.autoexec->uncheckedStatements : 0);
}

}  // namespace tollvane::check
