/*
 * Declares the command line of the boot check and turns its result into printed lines and an exit
 * status. AddCheckCommand binds the options to a CheckArguments, parsing fills it, and
 * RunCheckCommand then hands it to RunCheck. There the drive table is made ready first, the check
 * runs once over both files, and the findings are printed before any complaint about an unreadable
 * file. A failed write outranks an unreadable file, which outranks a missing name.
 */
#include "cfg/cfg_check.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <ostream>

#include "cfg/cfg_command.h"
#include "check/boot_check.h"
#include "check/check_texts.h"
#include "platform/base/host_drives.h"

namespace tollvane {

namespace {

constexpr const char* kSummary =
    "Check that the files and directories that the statements name are on the drives";

constexpr const char* kFooter = R"(What is checked:
  In FILE, a CONFIG.SYS: the driver, file system or program of DEVICE=, BASEDEV=, IFS=, RUN=,
  CALL=, PROTSHELL=, SET RUNWORKPLACE= and SET COMSPEC= (the first word of the value), the
  directory of SWAPPATH=, and each directory of LIBPATH=, SET PATH= and SET DPATH=. In
  AUTOEXEC.BAT: each directory of PATH. Remarks and other statements are passed over.

  Names are looked up on the drives of the prefix as the system looks them up: letters in
  either case; a name without a drive on the boot drive (the drive in whose root FILE lies,
  else the prefix's boot drive); a BASEDEV= name without a path in \OS2\BOOT, then the root,
  then \OS2. Relative directories of a search list (".") are passed over. Nothing is written.

Output, one line for each name:
  LINE: STATEMENT: missing NAME
  LINE: STATEMENT: cannot be checked: NAME (drive X: is not mapped)
  With AUTOEXEC, each line begins with the file it is about and ": ".

Exit status:
  0  nothing is missing (names on drives that are not mapped are listed, not counted)
  4  a statement names a file or directory that is not there
  1  FILE or AUTOEXEC cannot be read; the files that could be read are still listed
  2  the command line was wrong)";

// Prints the findings of one file; false when standard output fails.
bool PrintFindings(const check::FileCheck& file, bool withPath, std::ostream& out) {
    for (const check::Finding& finding : file.findings) {
        if (withPath) {
            out << file.path << ": ";
        }
        out << check::FindingLine(finding) << '\n';
    }
    return static_cast<bool>(out);
}

int RunCheck(const CheckArguments& arguments, std::ostream& out, std::ostream& err) {
    // The names that the statements give are OS/2 paths: they always need the drive table,
    // which a prefix used for the first time gets with its sample drive.
    EnsurePrefix();
    const check::BootCheck result = check::CheckBootFiles(arguments.file, arguments.autoexec);
    const bool withPath = result.autoexec.has_value();
    bool written = PrintFindings(result.config, withPath, out);
    if (result.autoexec) {
        // PrintFindings stands before the && so that the second file is still printed after the
        // first one failed; the earlier failure stays in `written`.
        written = PrintFindings(*result.autoexec, withPath, out) && written;
    }
    // Flushing here brings out a write error that buffering would hide until after the status was
    // chosen.
    written = static_cast<bool>(out << std::flush) && written;
    if (!written) {
        err << "tollvane-cfg: the findings could not be written to standard output\n";
        return kCfgFailed;
    }
    bool unread = false;
    // The second entry is null when no AUTOEXEC was checked. Both files are reported before
    // returning, so an unreadable AUTOEXEC gives 1 even when CONFIG.SYS has missing names.
    for (const check::FileCheck* file :
         {&result.config, result.autoexec ? &*result.autoexec : nullptr}) {
        if (file != nullptr && !file->read) {
            err << "tollvane-cfg: " << file->path << " cannot be read\n";
            unread = true;
        }
    }
    if (unread) {
        return kCfgFailed;
    }
    return check::MissingStatements(result) > 0 ? kCfgSomethingMissing : kCfgSuccess;
}

}  // namespace

// The options keep references into `arguments`, which must therefore outlive the parsing of `app`.
CLI::App* AddCheckCommand(CLI::App& app, CheckArguments& arguments) {
    CLI::App* command = app.add_subcommand("check", kSummary);
    command->add_option("FILE", arguments.file, "the CONFIG.SYS (OS/2 or host path)")
        ->required()
        ->type_name("");
    command->add_option("AUTOEXEC", arguments.autoexec, "the AUTOEXEC.BAT, if it is to be checked")
        ->type_name("");
    command->footer(kFooter);
    return command;
}

// Written by hand, so it must change together with the options added in AddCheckCommand.
std::string CheckUsage() {
    return "check FILE [AUTOEXEC]";
}

// RunCfgCommand calls this outside its own try block, so an exception not caught here would leave
// the command without its message and status.
int RunCheckCommand(const CheckArguments& arguments, std::ostream& out, std::ostream& err) {
    try {
        return RunCheck(arguments, out, err);
    } catch (const std::exception& e) {
        err << "tollvane-cfg: " << e.what() << '\n';
        return kCfgFailed;
    }
}

}  // namespace tollvane
