#pragma once
// The versions of CONFIG.SYS and AUTOEXEC.BAT that Tollvane keeps, so that every Save, Restore
// and Set as backups can be taken back, also after the program has ended.
//
// Versions live outside the OS/2 drives, under $XDG_STATE_HOME/tollvane/history/ (else
// ~/.local/state/tollvane/history/): one folder per file, keyed by the file's host path, which
// the folder's "path" file names (history/version_folder.h). Each version is one file
// "NNNNNNNN.ver" (wider once numbers pass 99999999): a short header (the time, what made it and
// the size of the text) followed by the file's exact bytes. Numbers grow and are never reused
// while the folder exists, so that a number stays valid for a script.
// The newest 100 versions of each file are kept. Every file is written whole into a new file and
// then given its name only where nothing stands at it (never through a link): a version is
// there whole or not at all. A version file
// that does not read as one, and a folder that names another file or none, are passed over.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/version_folder.h"

namespace tollvane::history {

// What made a version.
enum class VersionKind {
    StartOfRun,    // the file as it stood when the program started
    Save,          // the file before a Save changed it
    SetAsBackups,  // the file when it was copied to its backup
    Restore,       // the file before a Restore put an older text in its place
    UndoLast,      // the file before Undo last put it back as it was before a step
    UndoAll,       // the file before Undo all put it back as it was when the run started
};

// "start of a run", "Save", "Set as backups", "Restore", "Undo last", "Undo all".
std::string KindText(VersionKind kind);

inline constexpr std::size_t kKeptVersions = 100;

struct Version {
    int number = 0;
    std::string time;  // "2000-01-01 12:00:00", local time
    VersionKind kind = VersionKind::Save;
    std::size_t size = 0;  // of the file's text
};

// The host file that `path` stands for (an OS/2 path through the drives, or a host path), with
// every link followed, so that two names of one file share one history. nullopt, with the
// reason, for a path on no mapped drive.
std::optional<std::string> HostFileOf(const std::string& path, std::string* whyNot = nullptr);

// The folder of `hostFile`'s versions (it need not exist yet).
std::string FolderOf(const std::string& hostFile);

struct KeepOutcome {
    bool kept = false;   // the text is held by a version now (a new one or the newest)
    bool added = false;  // a new version was written
    int number = 0;      // the version that holds the text
    std::string reason;  // why it could not be kept, in the system's words (no path)
};

// Keeps `bytes`, the text of `hostFile`, as a new version made by `kind`, unless the newest
// version already holds exactly these bytes. Then drops the oldest versions beyond the 100
// newest. A `holder` that keeps the bytes unchanged in memory (the engine's text of the file)
// lets the next keep of the same file compare with them instead of reading the version again.
KeepOutcome KeepVersion(const std::string& hostFile, std::string_view bytes, VersionKind kind,
                        std::shared_ptr<const void> holder = nullptr);

// The versions of `hostFile`, newest first.
std::vector<Version> ListVersions(const std::string& hostFile);

// The text of version `number` of `hostFile`; nullopt when there is no such version.
std::optional<std::string> VersionText(const std::string& hostFile, int number);

// Removes version `number` (a version that turned out to hold nothing new). False when it
// could not be removed.
bool RemoveVersion(const std::string& hostFile, int number);

}  // namespace tollvane::history
