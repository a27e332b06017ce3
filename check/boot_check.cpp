#include "check/boot_check.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "check/alike_lines.h"
#include "check/drive_lookup.h"
#include "check/named_files.h"
#include "engine/file_cache.h"
#include "engine/line_file.h"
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

// What one line counts for the verdict.
constexpr std::uint8_t kCountsMissing = 1;
constexpr std::uint8_t kCountsUnchecked = 2;

void CountLine(std::uint8_t counts, FileCheck& check) {
    check.missingStatements += counts == kCountsMissing ? 1 : 0;
    check.uncheckedStatements += counts == kCountsUnchecked ? 1 : 0;
}

// Checks the lines `first` to `end` of a file read whole: counts the statements that name
// something missing, or something that cannot be looked for, and with FindingDetail::Whole lists
// every such name. `counts`, when given, takes what each line counted.
template <typename Statements, typename Lines>
void CheckLinesOf(DriveLookups& lookups, const Lines& lines, std::size_t first, std::size_t end,
                  char bootDrive, FindingDetail detail, FileCheck& check,
                  std::vector<std::uint8_t>* counts) {
    // By the time of a check, the characters of a large text are mostly no longer in the
    // processor's caches: those of the line some places on are asked for ahead, so that they are
    // there when its turn comes, should its head not pass it over.
    constexpr std::size_t kAhead = 16;
    std::vector<NamedSpan> items;
    for (std::size_t index = first; index < end; ++index) {
        if (index + kAhead < end) {
            lines.prefetch(index + kAhead);
        }
        // Most lines of a large file are passed over by their heads alone, without their
        // characters being read.
        const std::uint64_t head = lines.head(index);
        if (!Statements::MayName(head)) {
            if (counts != nullptr) {
                (*counts)[index] = 0;
            }
            continue;
        }
        const std::string_view line = lines.at(index);
        Statements::NamesOf(line, head, items);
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
        const std::uint8_t counted = missing     ? kCountsMissing
                                     : unchecked ? kCountsUnchecked
                                                 : std::uint8_t{0};
        CountLine(counted, check);
        if (counts != nullptr) {
            (*counts)[index] = counted;
        }
    }
}

// CheckLinesOf with the statements of a file of the kind `kind`.
template <typename Lines>
void CheckLines(DriveLookups& lookups, const Lines& lines, std::size_t first, std::size_t end,
                char bootDrive, FileKind kind, FindingDetail detail, FileCheck& check,
                std::vector<std::uint8_t>* counts = nullptr) {
    if (kind == FileKind::Config) {
        CheckLinesOf<ConfigStatements>(lookups, lines, first, end, bootDrive, detail, check,
                                       counts);
    } else {
        CheckLinesOf<AutoexecStatements>(lookups, lines, first, end, bootDrive, detail, check,
                                         counts);
    }
}

struct HeldLines {
    const engine::FileText& text;
    std::size_t count() const { return text.LineCount(); }
    std::string_view at(std::size_t index) const { return text.Line(index); }
    std::uint64_t head(std::size_t index) const { return text.HeadOf(index); }
    void prefetch(std::size_t index) const { __builtin_prefetch(text.Line(index).data()); }
};

struct ReadLines {
    const engine::TextLines& text;
    std::size_t count() const { return text.lines.size(); }
    std::string_view at(std::size_t index) const { return text.lines[index]; }
    std::uint64_t head(std::size_t index) const { return engine::StatementHead(text.lines[index]); }
    void prefetch(std::size_t index) const { __builtin_prefetch(text.lines[index].data()); }
};

// A file's check for the verdict, kept for the next one: the text it checked and what each of
// its lines counted.
struct KeptVerdict {
    std::string path;
    char bootDrive = 0;
    FileKind kind = FileKind::Config;
    std::shared_ptr<const engine::FileText> text;
    std::vector<std::uint8_t> counts;
};

// The last check for the verdict: its lookups, made for both files, and each file's lines.
// The status line is checked anew after every Save and every Undo, mostly for a text in which
// a line or two changed: while every lookup of the last check gives the same answer now, the
// lines that begin and end both texts alike count as they did, and only the others are
// checked.
struct KeptVerdicts {
    std::shared_ptr<DriveLookups> lookups;
    std::vector<KeptVerdict> files;
};

KeptVerdicts& LastVerdicts() {
    static KeptVerdicts last;
    return last;
}

// Counts the lines of `text` from those of the check `before` where both texts are alike, and
// checks the others.
void CheckChangedLines(DriveLookups& lookups, const KeptVerdict& before,
                       const std::shared_ptr<const engine::FileText>& text, char bootDrive,
                       FileKind kind, FileCheck& check, std::vector<std::uint8_t>& counts) {
    const AlikeLines alike = AlikeLinesOf(before.text, text);
    const std::size_t count = text->LineCount();
    const std::size_t tailFrom = count - alike.tail;
    const std::size_t beforeTailFrom = before.counts.size() - alike.tail;
    for (std::size_t index = 0; index < alike.head; ++index) {
        counts[index] = before.counts[index];
        CountLine(counts[index], check);
    }
    CheckLines(lookups, HeldLines{*text}, alike.head, tailFrom, bootDrive, kind,
               FindingDetail::ForVerdict, check, &counts);
    for (std::size_t index = 0; index < alike.tail; ++index) {
        counts[tailFrom + index] = before.counts[beforeTailFrom + index];
        CountLine(counts[tailFrom + index], check);
    }
}

// `before`: the last check for the verdict of the same file, when its lookups still answer
// alike; `kept` takes this check's lines when it is for the verdict.
FileCheck CheckFile(DriveLookups& lookups, const std::string& path, char bootDrive, FileKind kind,
                    FindingDetail detail, const KeptVerdict* before,
                    std::vector<KeptVerdict>* kept) {
    FileCheck check;
    check.path = path;
    // Mostly the text that the pages have just read, without a copy of its lines.
    if (std::shared_ptr<const engine::FileText> held = engine::WholeTextAt(path)) {
        check.read = true;
        if (kept == nullptr) {
            CheckLines(lookups, HeldLines{*held}, 0, held->LineCount(), bootDrive, kind, detail,
                       check);
            return check;
        }
        std::vector<std::uint8_t> counts(held->LineCount());
        if (before != nullptr) {
            CheckChangedLines(lookups, *before, held, bootDrive, kind, check, counts);
        } else {
            CheckLines(lookups, HeldLines{*held}, 0, held->LineCount(), bootDrive, kind, detail,
                       check, &counts);
        }
        kept->push_back({path, bootDrive, kind, std::move(held), std::move(counts)});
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
    CheckLines(lookups, ReadLines{text}, 0, text.lines.size(), bootDrive, kind, detail, check);
    return check;
}

// The kept check of the file at `path`, of this kind and with this boot drive, if any.
const KeptVerdict* KeptFor(const KeptVerdicts& last, const std::string& path, char bootDrive,
                           FileKind kind) {
    for (const KeptVerdict& file : last.files) {
        if (file.path == path && file.bootDrive == bootDrive && file.kind == kind) {
            return &file;
        }
    }
    return nullptr;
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
    return CheckFile(lookups, path, bootDrive, FileKind::Config, FindingDetail::Whole, nullptr,
                     nullptr);
}

FileCheck CheckAutoexec(const std::string& path, char bootDrive) {
    DriveLookups lookups;
    return CheckFile(lookups, path, bootDrive, FileKind::Autoexec, FindingDetail::Whole, nullptr,
                     nullptr);
}

BootCheck CheckBootFiles(const std::string& config, const std::string& autoexec,
                         FindingDetail detail) {
    BootCheck check;
    const char bootDrive = BootDriveOf(config);
    // Both files name the same drives and directories: they are looked at once for the two.
    if (detail == FindingDetail::Whole) {
        DriveLookups lookups(true);
        check.config =
            CheckFile(lookups, config, bootDrive, FileKind::Config, detail, nullptr, nullptr);
        if (!autoexec.empty()) {
            check.autoexec = CheckFile(lookups, autoexec, bootDrive, FileKind::Autoexec, detail,
                                       nullptr, nullptr);
        }
        return check;
    }
    KeptVerdicts& last = LastVerdicts();
    const auto lookups = std::make_shared<DriveLookups>(false);
    // The last check's lines count alike only while all that it looked up is as it was.
    const bool asBefore = last.lookups != nullptr && lookups->AnswersAsBefore(*last.lookups);
    std::vector<KeptVerdict> kept;
    check.config =
        CheckFile(*lookups, config, bootDrive, FileKind::Config, detail,
                  asBefore ? KeptFor(last, config, bootDrive, FileKind::Config) : nullptr, &kept);
    if (!autoexec.empty()) {
        check.autoexec = CheckFile(
            *lookups, autoexec, bootDrive, FileKind::Autoexec, detail,
            asBefore ? KeptFor(last, autoexec, bootDrive, FileKind::Autoexec) : nullptr, &kept);
    }
    last = {lookups, std::move(kept)};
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
