/*
 * Lists, prints, compares and puts back the kept versions of one file for the history command.
 * AddHistoryCommand ties the parser to a HistoryArguments, parsing fills it, and RunHistoryCommand
 * then looks in it for the subcommand that was parsed, so the same object must serve both calls
 * and outlive the parsing. The file's name is first turned into a host path; the work is done on
 * that path, while most messages keep the name as it was typed. Results go to `out` and complaints
 * to `err`, so that a script can read the results alone.
 */
#include "cfg/cfg_history.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <limits>
#include <optional>
#include <ostream>

#include "cfg/cfg_command.h"
#include "history/file_as_read.h"
#include "history/unified_diff.h"
#include "history/version_store.h"
#include "platform/base/file_lock.h"
#include "platform/base/host_drives.h"

namespace tollvane {

namespace {

namespace history = tollvane::history;

constexpr const char* kSummary = "The versions of a file that Tollvane kept, and getting one back";

// This text repeats the columns that List prints and the order in which Restore works, so a change
// to either needs one here too.
constexpr const char* kFooter =
    R"(Before a Save changes CONFIG.SYS or AUTOEXEC.BAT, Tollvane keeps the file's text as a
version; so do a Restore and Set as backups, and the start of every run. The newest 100
versions of each file are kept, under $XDG_STATE_HOME/tollvane/history (else
~/.local/state/tollvane/history), one folder per file.

  list FILE       one line per version, newest first: NUMBER, TIME, WHAT MADE IT and SIZE
                  (in bytes), separated by tabs
  show FILE N     the exact bytes of version N
  diff FILE N     what changed from version N to the file now, as a unified diff
  restore FILE N  puts version N back in one step, keeping the file's owner and mode; the
                  text the file holds now is kept as a version first, so that a restore can be
                  taken back too (it is refused when that copy cannot be kept)

Exit status: 0 done, 1 no such version or the file cannot be read or written, 2 a usage
error.)";

constexpr const char* kProgram = "tollvane-cfg";

int Fail(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << '\n';
    return kCfgFailed;
}

// N without its leading zeros, as the number it is ("0" for zeros alone).
std::string DecimalOf(const std::string& digits) {
    // For example, "007" gives "7" and "000" gives "0". An empty text gives "0" as well, which
    // NumberOf turns away.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// The version's number; nullopt for one that no version can have (0, or too large).
std::optional<int> NumberOf(const std::string& digits) {
    const std::string decimal = DecimalOf(digits);
    // The largest int, 2147483647, has 10 digits, so anything longer is out of range and never
    // reaches std::stoll, which throws on overflow. A 10-digit number such as 9999999999 passes
    // here and is turned away by the comparison below.
    if (decimal == "0" || decimal.size() > 10) {
        return std::nullopt;
    }
    const long long number = std::stoll(decimal);
    return number <= std::numeric_limits<int>::max() ? std::optional<int>(static_cast<int>(number))
                                                     : std::nullopt;
}

// Gets a version's text, or tells on `err` that there is none, so that the caller only has to
// answer kCfgFailed. A number out of range ends in the same message as one without a version. A
// version that is an empty text still counts as found.
std::optional<std::string> VersionOrFail(const std::string& hostFile,
                                         const HistoryArguments& arguments, std::ostream& err) {
    const std::optional<int> number = NumberOf(arguments.number);
    std::optional<std::string> text =
        number ? history::VersionText(hostFile, *number) : std::nullopt;
    if (!text) {
        Fail(err, "no version " + DecimalOf(arguments.number) + " of " + arguments.file);
    }
    return text;
}

int List(const std::string& hostFile, std::ostream& out, std::ostream& err) {
    // The folders that were passed over or refused are told on the error output, so that the
    // list itself stays one version a line.
    const history::FolderSearch search = history::FindFolder(hostFile);
    for (const history::PassedOver& folder : search.passedOver) {
        err << kProgram << ": passed over " << folder.folder << ": " << folder.why << '\n';
    }
    if (!search.refused.empty()) {
        err << kProgram << ": no versions are read: " << search.refused << '\n';
    }
    // A file without versions prints nothing here and still ends in kCfgSuccess.
    for (const history::Version& version : history::ListVersions(hostFile)) {
        out << version.number << '\t' << version.time << '\t' << history::KindText(version.kind)
            << '\t' << version.size << '\n';
    }
    return kCfgSuccess;
}

int Diff(const std::string& hostFile, const HistoryArguments& arguments, std::ostream& out,
         std::ostream& err) {
    const std::optional<std::string> version = VersionOrFail(hostFile, arguments, err);
    if (!version) {
        return kCfgFailed;
    }
    std::string why;
    const std::optional<history::FileAsRead> now = history::ReadFileText(hostFile, &why);
    if (!now) {
        return Fail(err, arguments.file + " cannot be read: " + why);
    }
    // The version is the old side and the present file the new one, so a line marked as added is
    // one that the file has now and the version had not.
    for (const std::string& line :
         history::UnifiedDiff(*version, now->bytes(),
                              arguments.file + " (version " + DecimalOf(arguments.number) + ")",
                              arguments.file + " (now)")) {
        out << line << '\n';
    }
    return kCfgSuccess;
}

int Restore(const std::string& hostFile, const HistoryArguments& arguments, std::ostream& err) {
    // Looked up before the lock is taken, so that a wrong number ends here without the file being
    // read or locked.
    const std::optional<std::string> version = VersionOrFail(hostFile, arguments, err);
    if (!version) {
        return kCfgFailed;
    }
    // Under the file's lock from its read to its rename, as every change.
    std::string why;
    // It has to live until the function returns: if it were released after the read, another
    // holder of the lock could change the file before the replacement, and that change would be
    // overwritten without a copy.
    FileLock lock;
    const std::optional<history::FileAsRead> now = history::ReadFileText(hostFile, &why, &lock);
    if (!now) {
        return Fail(err, arguments.file + " cannot be read: " + why);
    }
    // When the bytes already agree, nothing is written and no extra version is kept. A missing
    // file is not taken as equal to an empty version; it goes on to be written.
    if (now->exists && now->bytes() == *version) {
        return kCfgSuccess;
    }
    if (now->exists) {
        // This comes before ReplaceFileText because a failure here must still find the file
        // untouched, as the message says.
        const history::KeepOutcome kept =
            history::KeepVersion(hostFile, now->bytes(), history::VersionKind::Restore);
        if (!kept.kept) {
            return Fail(err, "unable to keep a copy of " + arguments.file + " before restoring (" +
                                 kept.reason + "); nothing was changed");
        }
    }
    // An empty answer means that the text was replaced; any other is the reason it was not.
    const std::string failure = history::ReplaceFileText(hostFile, *now, *version);
    if (!failure.empty()) {
        return Fail(err, arguments.file + " cannot be written: " + failure);
    }
    return kCfgSuccess;
}

int Run(const HistoryArguments& arguments, std::ostream& out, std::ostream& err) {
    EnsurePrefix();
    std::string why;
    const std::optional<std::string> hostFile = history::HostFileOf(arguments.file, &why);
    if (!hostFile) {
        return Fail(err, arguments.file + ": " + why);
    }
    if (arguments.list->parsed()) {
        return List(*hostFile, out, err);
    }
    if (arguments.show->parsed()) {
        const std::optional<std::string> version = VersionOrFail(*hostFile, arguments, err);
        if (!version) {
            return kCfgFailed;
        }
        // No line feed is added, so that redirected output equals the version byte for byte. The
        // flush brings out a write error, such as a full disk, before the state of `out` is
        // tested.
        out << *version << std::flush;
        return out ? kCfgSuccess : Fail(err, "the version could not be written to standard output");
    }
    if (arguments.diff->parsed()) {
        return Diff(*hostFile, arguments, out, err);
    }
    // Only restore is left here, since require_subcommand(1) lets no command line through without
    // one of the four.
    return Restore(*hostFile, arguments, err);
}

}  // namespace

CLI::App* AddHistoryCommand(CLI::App& app, HistoryArguments& arguments) {
    CLI::App* command = app.add_subcommand("history", kSummary);
    command->require_subcommand(1);
    command->footer(kFooter);
    // The subcommands share the same two fields of `arguments`, which works because exactly one of
    // them is parsed in a run.
    auto add = [&](const char* name, const char* summary, bool numbered) {
        CLI::App* sub = command->add_subcommand(name, summary);
        sub->add_option("FILE", arguments.file, "the file (OS/2 or host path)")
            ->required()
            ->type_name("");
        if (numbered) {
            sub->add_option("N", arguments.number, "the version's number, as list shows it")
                ->required()
                ->check(CLI::Validator(
                    [](const std::string& text) {
                        // An empty answer accepts the text; any other is the parser's error
                        // message. So "1a" is a usage error, while "0" passes and fails later as a
                        // version that does not exist. NumberOf counts on digits alone when it
                        // calls std::stoll.
                        const bool decimal =
                            !text.empty() &&
                            text.find_first_not_of("0123456789") == std::string::npos;
                        return decimal ? std::string() : "not a decimal number: " + text;
                    },
                    "", "DECIMAL"))
                ->type_name("");
        }
        return sub;
    };
    arguments.list = add("list", "List the versions of FILE, newest first", false);
    arguments.show = add("show", "Print the bytes of version N of FILE", true);
    arguments.diff = add("diff", "Show what changed from version N to FILE now", true);
    arguments.restore = add("restore", "Put version N of FILE back", true);
    return command;
}

std::string HistoryUsage() {
    std::string usage;
    for (const char* line : {"history list FILE", "history show FILE N", "history diff FILE N",
                             "history restore FILE N"}) {
        usage += std::string("  ") + kProgram + " " + line + "\n";
    }
    return usage;
}

int RunHistoryCommand(const HistoryArguments& arguments, std::ostream& out, std::ostream& err) {
    try {
        // An exception thrown during the work becomes a message and kCfgFailed, like the other
        // failures, instead of leaving this function.
        return Run(arguments, out, err);
    } catch (const std::exception& e) {
        return Fail(err, e.what());
    }
}

}  // namespace tollvane
