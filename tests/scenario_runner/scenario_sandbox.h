#pragma once
// The machine that one scenario runs on, all of it inside one fresh directory:
//
//   ROOT/prefix/            the prefix (TOLLVANE_PREFIX): dosdevices/c: -> ../drive_c, an empty
//                           drive C, drive_d and so on for `drive`, tollvane.ini for `boot` and
//                           `memory`
//   ROOT/program/           the program's directory: the program file's path is
//                           ROOT/program/tollvane; TOLV.INI and TOLV.HLP lie here
//   ROOT/work/              the working directory (.\CONFIG.SAV, .\AUTOEXEC.SAV)
//   ROOT/home, ROOT/config, ROOT/data   HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
//   ROOT/state              XDG_STATE_HOME: the versions that the program keeps of the files
//   ROOT/written            what the scenario last wrote to each path, for `expect unchanged`
//
// OS/2 paths in the commands resolve through the prefix's drive table, as the program's own do.

#include <optional>
#include <string>

namespace scenario {

class Sandbox {
  public:
    explicit Sandbox(std::string root) : root_(std::move(root)) {}

    // Creates the directories, points the environment and the working directory at them, and
    // sets up the prefix with an empty drive C, boot drive C and 16 MB of memory. False, with
    // the reason in `error`, when the machine cannot be set up.
    bool Prepare(std::string* error);

    const std::string& Root() const { return root_; }
    std::string ProgramFile() const { return root_ + "/program/tollvane"; }
    std::string ProfileFile() const { return root_ + "/program/TOLV.INI"; }
    std::string HelpLibrary() const { return root_ + "/program/TOLV.HLP"; }

    // Each of these returns an empty text on success, else what went wrong.
    std::string MapDrive(char letter);
    std::string SetBootDrive(char letter);
    std::string SetMemory(long bytes);
    std::string RemoveHelpLibrary();
    std::string SetProfileEntry(const std::string& key, const std::string& value);
    std::string WriteFile(const std::string& path, const std::string& bytes);
    std::string RemoveFile(const std::string& path);
    std::string CopyFile(const std::string& path, const std::string& newPath);
    std::string MakeDirectory(const std::string& path);

    // What the scenario itself last wrote to a path (by `file`, `copy` or a line edit), which
    // `expect unchanged` compares the file with. It is kept in the file ROOT/written, so that
    // what is written inside a run (in the program's process) carries over to the commands
    // after it (in the scenario process). RememberWritten returns an empty text on
    // success, else what went wrong.
    std::string RememberWritten(const std::string& path, const std::string& bytes);
    void ForgetWritten(const std::string& path);
    std::optional<std::string> Written(const std::string& path) const;

    // The host path of an OS/2 path, or nullopt (with the reason) for an unmapped drive.
    std::optional<std::string> HostPath(const std::string& path, std::string* error) const;

  private:
    std::string WritePrefixSettings();

    std::string root_;
    char bootDrive_ = 'C';
    long memory_ = 16777216;
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& hostPath);

}  // namespace scenario
