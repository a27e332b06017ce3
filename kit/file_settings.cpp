#include "kit/file_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base_services.h"

namespace {

constexpr const char* kInitialConfigFile = "C:\\CONFIG.SYS";
constexpr const char* kInitialAutoexecFile = "C:\\AUTOEXEC.BAT";
constexpr const char* kInitialConfigTemp = "C:\\~CONFIG.TMP";
constexpr const char* kInitialAutoexecTemp = "C:\\~AUTOEXE.TMP";
constexpr const char* kInitialConfigBackup = ".\\CONFIG.SAV";
constexpr const char* kInitialAutoexecBackup = ".\\AUTOEXEC.SAV";

}  // namespace

std::string ConfigFile = kInitialConfigFile;
std::string AutoexecFile = kInitialAutoexecFile;
std::string ConfigTemp = kInitialConfigTemp;
std::string AutoexecTemp = kInitialAutoexecTemp;
std::string ConfigBackup = kInitialConfigBackup;
std::string AutoexecBackup = kInitialAutoexecBackup;
std::string IniFile;
int CommentsEnabled = 0;
HAB AnchorBlock = NULLHANDLE;
HWND HelpInstance = NULLHANDLE;

namespace {

constexpr const char* kApplication = "TOLV";
constexpr const char* kProfileName = "TOLV.INI";

// The profile answers a value of at most size - 1 characters. A path from the profile is kept
// whole, however long (a cut path would name another file), so it is asked for with all the
// room that the size can give.
constexpr ULONG kWholeProfileEntry = std::numeric_limits<ULONG>::max();

// The drive that the system booted from, as a letter: 1 to 7 stand for A to G; a drive beyond
// G and a failed query give C.
char BootDriveLetter() {
    ULONG number = 0;
    if (DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &number, sizeof number) != NO_ERROR) {
        return 'C';
    }
    if (number >= 1 && number <= 7) {
        return static_cast<char>('A' + number - 1);
    }
    return 'C';
}

void SetDriveLetter(std::string& path, char letter) {
    if (!path.empty()) {
        path.front() = letter;
    }
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The user's own configuration directory: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config. Empty when not even a home directory is known.
std::string UserConfigDirectory() {
    const std::string configHome = EnvironmentValue("XDG_CONFIG_HOME");
    if (!configHome.empty() && configHome.front() == '/') {
        return configHome;
    }
    std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home.empty() ? std::string() : home + "/.config";
}

// True when a profile can be created in the program's directory (`directory`, an OS/2 or a
// host path; empty for the working directory).
bool DirectoryIsWritable(const std::string& directory) {
    const std::optional<std::string> host =
        directory.empty() ? std::optional<std::string>(".") : tollvane::ResolveHostPath(directory);
    return host && ::access(host->c_str(), W_OK | X_OK) == 0;
}

// The profile lies beside the program. An installed copy, whose directory the user cannot
// write, keeps it in the user's configuration directory instead.
// An installed program stands in a bin directory beside the share/tollvane that holds its
// help library (/usr/bin/tollvane, ~/.local/bin/tollvane); the directory of programs is no
// place for one user's profile.
bool IsInstalledProgram(const std::string& programDirectory) {
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::path(programDirectory.empty() ? "." : programDirectory).lexically_normal();
    const std::filesystem::path bin =
        directory.has_filename() ? directory : directory.parent_path();
    return bin.filename() == "bin" &&
           std::filesystem::is_directory(bin.parent_path() / "share" / "tollvane", error);
}

std::string ProfilePath(const std::string& programDirectory) {
    const std::string besideProgram = programDirectory + kProfileName;
    // A profile already beside the program stays in use, wherever the program stands.
    std::error_code status;
    const bool profileBeside = std::filesystem::exists(besideProgram, status);
    if (profileBeside ||
        (!IsInstalledProgram(programDirectory) && DirectoryIsWritable(programDirectory))) {
        return besideProgram;
    }
    const std::string configDirectory = UserConfigDirectory();
    if (configDirectory.empty()) {
        return besideProgram;
    }
    const std::string directory = configDirectory + "/tollvane";
    std::error_code error;
    // A directory that cannot be made shows up as a profile that cannot be opened: the
    // defaults then apply.
    std::filesystem::create_directories(directory, error);
    return directory + "/" + kProfileName;
}

}  // namespace

void ResetFileSettings() {
    ConfigFile = kInitialConfigFile;
    AutoexecFile = kInitialAutoexecFile;
    ConfigTemp = kInitialConfigTemp;
    AutoexecTemp = kInitialAutoexecTemp;
    ConfigBackup = kInitialConfigBackup;
    AutoexecBackup = kInitialAutoexecBackup;
    IniFile.clear();
    CommentsEnabled = 0;
    AnchorBlock = NULLHANDLE;
    HelpInstance = NULLHANDLE;
}

void LoadFileSettings(const std::vector<std::string>& arguments) {
    // The program's drive and directory ("E:\UTIL\" of "E:\UTIL\TOLV.EXE", "/opt/tv/bin/" of
    // "/opt/tv/bin/tollvane"), separator included.
    const std::string programDirectory =
        arguments.empty() ? std::string() : tollvane::SplitLastComponent(arguments[0]).directory;
    IniFile = ProfilePath(programDirectory);

    const char bootDrive = BootDriveLetter();
    SetDriveLetter(ConfigFile, bootDrive);
    SetDriveLetter(AutoexecFile, bootDrive);

    // Presentation Manager is not started yet: the profile is opened without an anchor block.
    const HINI profile = PrfOpenProfile(NULLHANDLE, IniFile);

    // An argument or a profile entry is taken whole, whatever its length.
    if (arguments.size() > 1) {
        ConfigFile = arguments[1];
    } else if (profile != NULLHANDLE) {
        ConfigFile = PrfQueryProfileString(profile, kApplication, "CONFIG.SYS", ConfigFile,
                                           kWholeProfileEntry);
    }
    if (arguments.size() > 2) {
        AutoexecFile = arguments[2];
    } else if (profile != NULLHANDLE) {
        AutoexecFile = PrfQueryProfileString(profile, kApplication, "AUTOEXEC.BAT", AutoexecFile,
                                             kWholeProfileEntry);
    }

    // Asked even when the profile could not be opened: the null handle then searches the
    // system's shared profiles, which do not hold the key, so comments are on.
    CommentsEnabled = PrfQueryProfileInt(profile, kApplication, "Enable Comments", 1);

    if (profile != NULLHANDLE) {
        PrfCloseProfile(profile);
    }
}
