#include "check/boot_check.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "check/drive_lookup.h"
#include "check/named_files.h"
#include "engine/file_cache.h"
#include "engine/line_match.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/prefix_settings.h"

namespace tollvane::check {

namespace {

// How the lines of each kind of file are told to name something: first by their heads, which
// pass over most lines, then, for the others, what each names.
enum class FileKind { Config, Autoexec };

struct ConfigStatements {
    static bool MayName(std::uint64_t head) { return ConfigLineMayName(head); }
    static void NamesOf(std::string_view line, std::uint64_t head, std::vector<NamedSpan>& items) {
        NamesOfConfigLine(line, head, items);
    }
};

struct AutoexecStatements {
    static bool MayName(std::uint64_t head) { return AutoexecLineMayName(head); }
    static void NamesOf(std::string_view line, std::uint64_t /*head*/,
                        std::vector<NamedSpan>& items) {
        NamesOfAutoexecLine(line, items);
    }
};

std::string ShownStatement(std::string_view line) {
    if (line.size() <= kShownStatement) {
        return std::string(line);
    }
    return std::string(line.substr(0, kShownStatement)) + "...";
}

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

// Checks the lines of a file: counts the statements that name something missing, or something
// that cannot be looked for, and with FindingDetail::Whole lists every such name.
template <typename Statements>
void CheckLinesOf(DriveLookups& lookups, const engine::FileText& text, char bootDrive,
                  FindingDetail detail, FileCheck& check) {
    std::vector<NamedSpan> items;
    for (std::size_t index = 0; index < text.LineCount(); ++index) {
        const std::string_view line = text.Line(index);
        // Most lines (remarks, blank lines, other statements) are passed over by their first
        // characters alone.
        const std::uint64_t head = engine::StatementHead(line);
        if (!Statements::MayName(head)) {
            continue;
        }
        Statements::NamesOf(line, head, items);
        bool missing = false;
        bool unchecked = false;
        for (const NamedSpan& item : items) {
            Lookup lookup = LookUpItem(lookups, item, bootDrive);
            if (lookup.presence == Presence::Found) {
                continue;
            }
            const bool unmapped =
                lookup.presence == Presence::Unmapped || lookup.presence == Presence::Unsearchable;
            missing = missing || !unmapped;
            unchecked = unchecked || unmapped;
            if (detail == FindingDetail::Whole) {
                Finding& finding = check.findings.emplace_back();
                finding.line = index + 1;
                finding.statement = ShownStatement(line);
                finding.kind = unmapped ? FindingKind::CannotCheck : FindingKind::Missing;
                finding.name = std::move(lookup.os2Path);
                finding.directory = item.kind == NameKind::Directory;
                finding.drive = lookup.drive;
                finding.reason = std::move(lookup.reason);
            }
        }
        // A statement with one name missing is missing, whatever else it names.
        check.missingStatements += missing ? 1 : 0;
        check.uncheckedStatements += !missing && unchecked ? 1 : 0;
    }
}

FileCheck CheckFile(DriveLookups& lookups, const std::string& path, char bootDrive, FileKind kind,
                    FindingDetail detail) {
    FileCheck check;
    check.path = path;
    // A file read only in part is not checked at all: a verdict on half a file would be taken
    // for one on the whole. A read error after the text's end (its Ctrl-Z) cuts no line.
    const engine::TextRead read = engine::TextOf(path);
    if (read.outcome != engine::ReadOutcome::Read) {
        return check;
    }
    check.read = true;
    if (kind == FileKind::Config) {
        CheckLinesOf<ConfigStatements>(lookups, *read.text, bootDrive, detail, check);
    } else {
        CheckLinesOf<AutoexecStatements>(lookups, *read.text, bootDrive, detail, check);
    }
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
    return CheckFile(lookups, path, bootDrive, FileKind::Config, FindingDetail::Whole);
}

FileCheck CheckAutoexec(const std::string& path, char bootDrive) {
    DriveLookups lookups;
    return CheckFile(lookups, path, bootDrive, FileKind::Autoexec, FindingDetail::Whole);
}

BootCheck CheckBootFiles(const std::string& config, const std::string& autoexec,
                         FindingDetail detail) {
    BootCheck check;
    const char bootDrive = BootDriveOf(config);
    // Both files name the same drives and directories: they are looked at once for the two.
    DriveLookups lookups(detail == FindingDetail::Whole);
    check.config = CheckFile(lookups, config, bootDrive, FileKind::Config, detail);
    if (!autoexec.empty()) {
        check.autoexec = CheckFile(lookups, autoexec, bootDrive, FileKind::Autoexec, detail);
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
