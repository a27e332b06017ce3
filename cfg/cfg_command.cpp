#include "cfg/cfg_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cfg/cfg_check.h"
#include "cfg/cfg_history.h"
#include "cfg/cfg_image.h"
#include "cfg/cfg_query.h"
#include "cfg/cfg_temp_file.h"
#include "engine/engine.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace tollvane {
namespace {

constexpr const char* kProgramName = "tollvane-cfg";

#ifndef TOLLVANE_VERSION
#define TOLLVANE_VERSION "1.3"
#endif

// What one command line gave.
struct CommandLine {
    std::string file;  // FILE, or the SOURCE of copy
    std::string key;
    std::string value;
    std::string destination;
    std::string temp;
};

struct Positional {
    const char* name;
    std::string CommandLine::*field;
    const char* description;
};

// A query prints the value it found; a change answers the engine's ResultText.
enum class Answer { Value, Result };

struct Operation {
    const char* group;  // nullptr for a command of its own, else "ifs" or "cache"
    const char* name;
    const char* summary;
    std::vector<Positional> positionals;
    bool usesTemp;
    Answer answer;
    std::string (*run)(const CommandLine&);
};

const Positional kFile{"FILE", &CommandLine::file,
                       "CONFIG.SYS or AUTOEXEC.BAT (OS/2 or host path)"};
const Positional kKey{"KEY", &CommandLine::key,
                      "the start of the statement's line, as \"SET PATH=\"; an empty KEY "
                      "matches every line"};
const Positional kValue{"VALUE", &CommandLine::value, "the text after the key (may be empty)"};
const Positional kIfsValue{"VALUE", &CommandLine::value, "the HPFS IFS= line's value"};
const Positional kCacheValue{"VALUE", &CommandLine::value, "the cache RUN= line's value"};
const Positional kSource{"SOURCE", &CommandLine::file, "the file to copy"};
const Positional kDestination{"DESTINATION", &CommandLine::destination, "the copy to write"};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {nullptr,
         "query",
         "Print what follows KEY on the first line that begins with it",
         {kFile, kKey},
         false,
         Answer::Value,
         [](const CommandLine& c) { return QuerySetting(c.file, c.key); }},
        {nullptr,
         "tail",
         "Print a DOS command's parameters: what follows the first blank of the first line that "
         "begins with KEY and has a blank",
         {kFile, kKey},
         false,
         Answer::Value,
         [](const CommandLine& c) { return QuerySettingTail(c.file, c.key); }},
        {nullptr,
         "write",
         "Put KEY VALUE in place of the lines that begin with KEY, or append it",
         {kFile, kKey, kValue},
         true,
         Answer::Result,
         [](const CommandLine& c) { return WriteSetting(c.file, c.temp, c.key, c.value); }},
        {nullptr,
         "delete",
         "Remove the lines that begin with KEY",
         {kFile, kKey},
         true,
         Answer::Result,
         [](const CommandLine& c) { return DeleteSetting(c.file, c.temp, c.key); }},
        {nullptr,
         "prepend",
         "Insert the line KEY VALUE at the top of the file",
         {kFile, kKey, kValue},
         true,
         Answer::Result,
         [](const CommandLine& c) { return PrependLine(c.file, c.temp, c.key, c.value); }},
        {nullptr,
         "copy",
         "Copy a file, every byte as it is",
         {kSource, kDestination},
         false,
         Answer::Result,
         [](const CommandLine& c) { return CopyTextFile(c.file, c.destination); }},
        {"ifs",
         "query",
         "Print the value of the HPFS IFS= line",
         {kFile},
         false,
         Answer::Value,
         [](const CommandLine& c) { return QueryIfsHpfs(c.file); }},
        {"ifs",
         "write",
         "Replace the value of every HPFS IFS= line; nothing is appended",
         {kFile, kIfsValue},
         true,
         Answer::Result,
         [](const CommandLine& c) { return WriteIfsHpfs(c.file, c.temp, c.value); }},
        {"ifs",
         "prepend",
         "Insert the HPFS IFS= line at the top of the file",
         {kFile, kIfsValue},
         true,
         Answer::Result,
         [](const CommandLine& c) { return PrependIfsHpfs(c.file, c.temp, c.value); }},
        {"ifs",
         "delete",
         "Remove the HPFS IFS= line",
         {kFile},
         true,
         Answer::Result,
         [](const CommandLine& c) { return DeleteIfsHpfs(c.file, c.temp); }},
        {"cache",
         "query",
         "Print the value of the cache RUN= line",
         {kFile},
         false,
         Answer::Value,
         [](const CommandLine& c) { return QueryCacheRun(c.file); }},
        {"cache",
         "write",
         "Replace the cache RUN= line's value, or append the line",
         {kFile, kCacheValue},
         true,
         Answer::Result,
         [](const CommandLine& c) { return WriteCacheRun(c.file, c.temp, c.value); }},
        {"cache",
         "delete",
         "Remove the cache RUN= line",
         {kFile},
         true,
         Answer::Result,
         [](const CommandLine& c) { return DeleteCacheRun(c.file, c.temp); }},
    };
    return operations;
}

// The command's words as typed: "query", "ifs write".
std::string CommandWords(const Operation& operation) {
    return operation.group != nullptr ? std::string(operation.group) + " " + operation.name
                                      : std::string(operation.name);
}

// Closes the main help: every command with its arguments, then what they all share.
std::string Footer() {
    std::string footer = "Commands and their arguments:\n";
    for (const Operation& operation : Operations()) {
        std::string usage = std::string("  ") + kProgramName + " " + CommandWords(operation);
        for (const Positional& positional : operation.positionals) {
            usage += std::string(" ") + positional.name;
        }
        if (operation.usesTemp) {
            usage += " [--temp PATH]";
        }
        footer += usage + "\n";
    }
    footer += std::string("  ") + kProgramName + " " + CheckUsage() + "\n";
    footer += HistoryUsage();
    footer += ImageUsage();
    footer +=
        std::string("  Run '") + kProgramName + " COMMAND --help' for a command's own help.\n";
    footer += R"(
Keys:
  A line matches KEY when it begins with KEY after any blanks or tabs, letters in either
  case, "SET" and one or more blanks or tabs read as "SET" and one blank. A write leaves a
  line whose value is VALUE already as it is; every line keeps its own line end.
  An empty KEY matches every line: write FILE "" VALUE replaces every line with VALUE, and
  delete FILE "" empties the file.

Paths:
  FILE, SOURCE and DESTINATION are OS/2 paths ('C:\CONFIG.SYS': quoted, so that the shell
  keeps the backslash), resolved through the drive table of the prefix ($TOLLVANE_PREFIX, else
  $XDG_DATA_HOME/tollvane, else ~/.local/share/tollvane; a prefix used for the first time is
  created with a sample drive C), or host paths that begin with "/", or paths relative to the
  working directory.

Temporary file:
  A changing command builds the new text in a temporary file: by default, in FILE's directory,
  "~" followed by the first seven characters of FILE's name without its extension, then ".TMP"
  ('C:\~CONFIG.TMP' for 'C:\CONFIG.SYS'). --temp PATH, given after the command's name, names
  another; it must not exist yet, unless it is a temporary file left from an earlier run (a
  name that begins with "~" and ends with ".TMP"). The temporary file is removed when the
  command ends.

  "--" ends the options, for a key or value that begins with "-":
    tollvane-cfg write 'C:\CONFIG.SYS' "SET OPTIONS=" -- -v

Exit status:
  0  done; query and tail printed the value of the statement that matched KEY and a line feed
     (a line feed alone for an empty value)
  1  the operation failed, or query and tail could not read FILE; the message is on standard
     error, as "tollvane-cfg: MESSAGE: FILE: REASON"
  2  the command line was wrong
  3  query and tail: no statement matches KEY; nothing is printed
  4  check: a statement names a file or directory that is not there)";
    return footer;
}

const char* GroupSummary(const std::string& group) {
    return group == "ifs" ? "The HPFS IFS= line of a CONFIG.SYS"
                          : "The cache program's RUN= line of a CONFIG.SYS";
}

std::string UsageMessage(const std::string& what) {
    return std::string(kProgramName) + ": " + what + "\nRun '" + kProgramName +
           " --help' for the commands.\n";
}

// The deepest command that the command line chose: the program itself when it chose none.
const CLI::App* ChosenApp(const CLI::App& root) {
    const CLI::App* app = &root;
    while (!app->get_subcommands().empty()) {
        app = app->get_subcommands().front();
    }
    return app;
}

// The words of the deepest command that the command line chose ("ifs query"), without the
// program's name.
std::string ChosenWords(const CLI::App& root) {
    std::string words;
    for (const CLI::App* app = ChosenApp(root); app != &root; app = app->get_parent()) {
        words = words.empty() ? app->get_name() : app->get_name() + " " + words;
    }
    return words;
}

// The name of the deepest command that the command line chose ("tollvane-cfg ifs").
std::string ChosenCommand(const CLI::App& root) {
    const std::string words = ChosenWords(root);
    return words.empty() ? root.get_name() : root.get_name() + " " + words;
}

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-' && argument != "--";
}

// "--temp" of "--temp" and of "--temp=PATH".
bool IsLongOption(const std::string& argument) {
    return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

// The positionals that `command` takes, as its help names them: "FILE KEY VALUE".
std::string PositionalNames(const CLI::App& command) {
    std::string names;
    for (const CLI::Option* option :
         command.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        names += (names.empty() ? "" : " ") + option->get_name();
    }
    return names;
}

// Arguments that no command took. An option that the chosen command does not have is named as
// such; the other arguments are listed. CLI11 keeps the first "--" among them, as the mark
// where the options ended: it is no argument of the user's, and what follows it is no option.
std::string ExplainExtras(const CLI::App& root, const std::vector<std::string>& extras) {
    const CLI::App* chosen = ChosenApp(root);
    const std::string words = ChosenWords(root);
    std::vector<std::string> unexpected;
    bool optionsEnded = false;
    bool dashed = false;  // an argument that was taken for an option
    for (const std::string& extra : extras) {
        if (extra == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        unexpected.push_back(extra);
        dashed = dashed || (!optionsEnded && LooksLikeOption(extra));
        if (optionsEnded || !IsLongOption(extra)) {
            continue;
        }
        const std::string option = extra.substr(0, extra.find('='));
        if (chosen == &root) {
            return "unknown option '" + option + "'";
        }
        if (chosen->get_option_no_throw(option) != nullptr) {
            return option + " goes after the command's name";
        }
        return option + " is not an option of '" + words + "'";
    }
    std::string what = unexpected.size() == 1 ? "unexpected argument:" : "unexpected arguments:";
    for (const std::string& extra : unexpected) {
        what += " " + extra;
    }
    if (chosen != &root) {
        what += " ('" + words + "' takes " + PositionalNames(*chosen) + ")";
    }
    if (dashed) {
        what += " (a key or value that begins with \"-\" goes after \"--\")";
    }
    return what;
}

// The parser's message, in the words of this command's own usage.
std::string Explain(const CLI::App& root, const CLI::Error& e) {
    const std::vector<std::string> extras = root.remaining(true);

    if (e.get_name() == "RequiredError" &&
        std::string(e.what()).find("subcommand") != std::string::npos) {
        if (extras.empty()) {
            return "a command is needed after '" + ChosenCommand(root) + "'";
        }
        if (extras.front() == "--") {
            return "\"--\" goes after the command's name";
        }
        if (LooksLikeOption(extras.front())) {
            return "unknown option '" + extras.front() + "'";
        }
        return "unknown command '" + extras.front() + "'";
    }
    // CLI11 names this error after the command that had the extras, so it is told by its
    // exit code.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::ExtrasError)) {
        return ExplainExtras(root, extras);
    }
    std::string what = e.what();
    if (std::any_of(extras.begin(), extras.end(), LooksLikeOption)) {
        what += " (a key or value that begins with \"-\" goes after \"--\")";
    }
    return what;
}

// An OS/2 path that names a drive, or the root of the current drive ("\CONFIG.SYS"), goes
// through the drive table; host and relative paths do not.
bool NeedsDriveTable(const std::string& path) {
    return DriveLetterOf(path).has_value() || (!path.empty() && path.front() == '\\');
}

// query and tail tell a statement that matched from one that did not (cfg/cfg_query.h).
bool IsStatementQuery(const Operation& operation) {
    return operation.group == nullptr &&
           (operation.name == std::string("query") || operation.name == std::string("tail"));
}

// "tollvane-cfg: TEXT: FILE (HOST PATH): REASON", the engine's message and what failed in the
// system's words, or the message alone when the engine knows no more.
std::string FailureLine(const std::string& message) {
    const FailureDetail& detail = LastFailureDetail();
    std::string line = std::string(kProgramName) + ": " + message;
    std::string file = detail.file.empty() ? detail.hostPath : detail.file;
    if (!detail.file.empty() && !detail.hostPath.empty() && detail.hostPath != detail.file) {
        file += " (" + detail.hostPath + ")";
    }
    if (!file.empty()) {
        line += ": " + file;
    }
    if (!detail.reason.empty()) {
        line += ": " + detail.reason;
    }
    return line;
}

int RunOperation(const Operation& operation, CommandLine line, bool tempGiven, std::ostream& out,
                 std::ostream& err) {
    if (operation.usesTemp) {
        if (!tempGiven) {
            line.temp = DefaultTempPath(line.file);
        } else if (line.temp.empty()) {
            err << UsageMessage("--temp needs a path");
            return kCfgUsageError;
        }
    }
    // An OS/2 path needs the drive table: a prefix used for the first time is created with its
    // sample drive, as the program does when it starts. Host and relative paths leave the
    // prefix alone.
    if (NeedsDriveTable(line.file) || NeedsDriveTable(line.destination) ||
        NeedsDriveTable(line.temp)) {
        EnsurePrefix();
    }
    if (operation.usesTemp && NameSameFile(line.temp, line.file)) {
        // The temporary file is removed at the end: it must never be the file itself.
        err << UsageMessage("--temp " + line.temp + " names FILE itself");
        return kCfgUsageError;
    }
    if (operation.usesTemp && tempGiven) {
        // Nor any other file of the user's: it would be emptied, overwritten and removed.
        switch (ClassifyGivenTemp(line.temp)) {
            case GivenTemp::Usable:
                break;
            case GivenTemp::Directory:
                err << UsageMessage("--temp " + line.temp + " is a directory");
                return kCfgUsageError;
            case GivenTemp::OtherFile:
                err << UsageMessage("--temp " + line.temp +
                                    " already exists and is not a left-over temporary file "
                                    "(~NAME.TMP): it would be overwritten and removed");
                return kCfgUsageError;
        }
    }

    std::optional<TempFileRemoval> removal;
    if (operation.usesTemp) {
        removal.emplace(line.temp);
    }
    if (IsStatementQuery(operation)) {
        return RunStatementQuery(line.file, line.key, operation.name == std::string("tail"), out,
                                 err);
    }
    const std::string answer = operation.run(line);
    if (operation.answer == Answer::Value) {
        if (!(out << answer << '\n' << std::flush)) {
            err << kProgramName << ": the value could not be written to standard output\n";
            return kCfgFailed;
        }
        return kCfgSuccess;
    }
    if (!answer.empty()) {
        err << FailureLine(answer) << '\n';
        return kCfgFailed;
    }
    // A change that could not keep all of the file's guards says so, and succeeds.
    if (const FailureDetail& detail = LastFailureDetail(); !detail.note.empty()) {
        err << kProgramName << ": " << detail.hostPath << ": " << detail.note << '\n';
    }
    return kCfgSuccess;
}

}  // namespace

int RunCfgCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Reads and changes the statements of a CONFIG.SYS or AUTOEXEC.BAT, line by line, "
        "exactly as the settings pages of Tollvane do.",
        kProgramName};
    // "--help" only: "-h" is too easily a key or a value, and help ends with status 0, which a
    // script would take for a change made. Subcommands take the flag over when they are added.
    app.set_help_flag("--help", "Print this help message and exit");
    app.set_version_flag("--version", std::string(kProgramName) + " " + TOLLVANE_VERSION,
                         "Print the version and exit");
    app.require_subcommand(1);
    app.failure_message(
        [](const CLI::App* root, const CLI::Error& e) { return UsageMessage(Explain(*root, e)); });

    CommandLine line;
    std::vector<std::pair<CLI::App*, const Operation*>> commands;
    std::vector<CLI::Option*> tempOptions;
    std::map<std::string, CLI::App*> groups;
    for (const Operation& operation : Operations()) {
        CLI::App* parent = &app;
        if (operation.group != nullptr) {
            CLI::App*& group = groups[operation.group];
            if (group == nullptr) {
                group = app.add_subcommand(operation.group, GroupSummary(operation.group));
                group->require_subcommand(1);
            }
            parent = group;
        }
        CLI::App* command = parent->add_subcommand(operation.name, operation.summary);
        for (const Positional& positional : operation.positionals) {
            command->add_option(positional.name, line.*positional.field, positional.description)
                ->required()
                ->type_name("");
        }
        if (operation.usesTemp) {
            tempOptions.push_back(
                command
                    ->add_option("--temp", line.temp,
                                 "the temporary file, instead of ~NAME.TMP beside FILE")
                    ->type_name("PATH"));
        }
        commands.emplace_back(command, &operation);
    }

    CheckArguments checkArguments;
    const CLI::App* checkCommand = AddCheckCommand(app, checkArguments);
    HistoryArguments historyArguments;
    const CLI::App* historyCommand = AddHistoryCommand(app, historyArguments);

    // Set last, so that it closes the main help only.
    app.footer(Footer());

    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? kCfgSuccess : kCfgUsageError;
    }

    const bool tempGiven = std::any_of(tempOptions.begin(), tempOptions.end(),
                                       [](const CLI::Option* o) { return o->count() > 0; });
    if (checkCommand->parsed()) {
        return RunCheckCommand(checkArguments, out, err);
    }
    if (historyCommand->parsed()) {
        return RunHistoryCommand(historyArguments, out, err);
    }
    for (const auto& [command, operation] : commands) {
        if (command->parsed()) {
            try {
                return RunOperation(*operation, line, tempGiven, out, err);
            } catch (const std::exception& e) {
                err << kProgramName << ": " << e.what() << '\n';
                return kCfgFailed;
            }
        }
    }
    err << UsageMessage("no command given");
    return kCfgUsageError;
}

}  // namespace tollvane
