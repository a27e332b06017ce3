// The Backups dialog. The list holds both files' versions and the backup copies (.\CONFIG.SAV,
// .\AUTOEXEC.SAV), newest first, each with its date, time and what made it. The lower list
// follows the selection: it shows the selected one's differences to the file now, as a unified
// diff. Restore puts the selected one back after a question, keeping the text the file holds
// now as a version first; the pages, the main window's status line and its Undo buttons then
// show the files as they are. Close (Enter, Escape) ends the dialog; it can be sized and
// maximised, and its lists share the room.

#include "dialogs/backups_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/backups_restore.h"
#include "history/file_as_read.h"
#include "history/run_steps.h"
#include "history/unified_diff.h"
#include "history/version_store.h"
#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/file_settings.h"
#include "kit/help_panel.h"
#include "kit/message_boxes.h"
#include "platform/base/atomic_file.h"
#include "platform/base/host_drives.h"

namespace history = tollvane::history;

namespace {

constexpr ULONG kEntryList = 3;
constexpr ULONG kDiffList = 4;
constexpr USHORT kRestoreButton = 5;
constexpr ULONG kShownEntryText = 7;
constexpr USHORT kHelpPanel = 21;

// One line of the list: a version of a file, or a backup copy of it.
struct Entry {
    std::string name;      // "CONFIG.SYS" or "AUTOEXEC.BAT"
    std::string hostFile;  // the edited file
    std::string time;      // "2000-01-01 12:00:00"
    std::string what;      // "version 3, Save", "backup copy .\CONFIG.SAV"
    int number = 0;        // the version's number; 0 for a backup copy
    std::string backupHost;
};

// The entries of the dialog that is showing, in the order of its list.
std::vector<Entry> Entries;

std::string ModificationTime(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) {
        return "";
    }
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string ItemText(const Entry& entry) {
    return entry.time + "  " + entry.name + "  " + entry.what;
}

// The text of an entry; nullopt when it can no longer be read.
std::optional<std::string> EntryText(const Entry& entry) {
    if (entry.number > 0) {
        return history::VersionText(entry.hostFile, entry.number);
    }
    std::optional<std::string> bytes = tollvane::ReadWholeFile(entry.backupHost);
    if (bytes && bytes->empty() && !tollvane::StampAt(entry.backupHost).exists) {
        return std::nullopt;
    }
    return bytes;
}

std::vector<Entry> CollectEntries() {
    std::vector<Entry> entries;
    const std::pair<std::string, std::pair<std::string, std::string>> files[] = {
        {"CONFIG.SYS", {ConfigFile, ConfigBackup}},
        {"AUTOEXEC.BAT", {AutoexecFile, AutoexecBackup}},
    };
    for (const auto& [name, paths] : files) {
        const std::optional<std::string> host = history::HostFileOf(paths.first);
        if (!host) {
            continue;
        }
        for (const history::Version& version : history::ListVersions(*host)) {
            entries.push_back({name, *host, version.time,
                               "version " + std::to_string(version.number) + ", " +
                                   history::KindText(version.kind),
                               version.number, ""});
        }
        const std::optional<std::string> backup = tollvane::ResolveHostPath(paths.second);
        if (backup && tollvane::StampAt(*backup).exists) {
            entries.push_back({name, *host, ModificationTime(*backup),
                               "backup copy " + paths.second, 0, *backup});
        }
    }
    // Newest first; among entries of the same second, each file's newest version first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time > b.time; });
    return entries;
}

void FillEntries(HWND dialog) {
    Entries = CollectEntries();
    DeleteAllItems(dialog, kEntryList);
    for (const Entry& entry : Entries) {
        InsertItem(dialog, kEntryList, LIT_END, ItemText(entry));
    }
    EnableControl(dialog, kRestoreButton, !Entries.empty());
    if (!Entries.empty()) {
        SelectItem(dialog, kEntryList, 0);
    }
}

const Entry* SelectedEntry(HWND dialog) {
    const SHORT selected = SelectedItem(dialog, kEntryList);
    if (selected == LIT_NONE || selected < 0 ||
        static_cast<std::size_t>(selected) >= Entries.size()) {
        return nullptr;
    }
    return &Entries[static_cast<std::size_t>(selected)];
}

// The lower list: the selected entry's differences to its file now.
void ShowDifferences(HWND dialog) {
    DeleteAllItems(dialog, kDiffList);
    const Entry* entry = SelectedEntry(dialog);
    if (entry == nullptr) {
        SetFieldText(dialog, kShownEntryText, "");
        return;
    }
    SetFieldText(dialog, kShownEntryText, ItemText(*entry));
    const std::optional<std::string> text = EntryText(*entry);
    std::string why;
    const std::optional<history::FileAsRead> now = history::ReadFileText(entry->hostFile, &why);
    std::vector<std::string> lines;
    if (!text) {
        lines.push_back("This " + std::string(entry->number > 0 ? "version" : "backup copy") +
                        " cannot be read.");
    } else if (!now) {
        lines.push_back(entry->name + " cannot be read (" + why + ").");
    } else if (!now->exists) {
        lines.push_back(entry->name + " does not exist now.");
    } else if (now->bytes() == *text) {
        lines.push_back(entry->name + " holds exactly this text now.");
    } else {
        lines = history::UnifiedDiff(*text, now->bytes(), entry->name + " (" + entry->what + ")",
                                     entry->name + " (now)");
        if (lines.empty()) {
            lines.push_back("The lines are the same; only their line ends differ.");
        }
    }
    for (const std::string& line : lines) {
        InsertItem(dialog, kDiffList, LIT_END, line);
    }
}

// The main window, whose Undo buttons offer to take a Restore back: the page's notebook's
// parent.
HWND MainWindowOf(HWND dialog) {
    const HWND page = WinQueryWindow(dialog, QW_OWNER);
    return WinQueryWindow(WinQueryWindow(page, QW_PARENT), QW_PARENT);
}

MRESULT Initialise(HWND dialog, ULONG, MPARAM, MPARAM) {
    FillEntries(dialog);
    ShowDifferences(dialog);
    return 0;
}

// The user selected another entry: its differences show at once.
MRESULT Control(HWND dialog, ULONG, MPARAM mp1, MPARAM) {
    if (SHORT1FROMMP(mp1) == kEntryList && SHORT2FROMMP(mp1) == LN_SELECT) {
        ShowDifferences(dialog);
    }
    return 0;
}

MRESULT Restore(HWND dialog, ULONG, MPARAM, MPARAM) {
    const Entry* selected = SelectedEntry(dialog);
    if (selected == nullptr) {
        return 0;
    }
    const Entry entry = *selected;
    const std::optional<std::string> text = EntryText(entry);
    if (!text) {
        ShowErrorBox(
            dialog,
            "Unable to read the selected " +
                std::string(entry.number > 0 ? "version" : "backup copy") + ".",
            entry.backupHost.empty() ? history::FolderOf(entry.hostFile) : entry.backupHost);
        return 0;
    }
    const std::string source = entry.number > 0 ? "version " + std::to_string(entry.number) + " (" +
                                                      entry.what.substr(entry.what.find(", ") + 2) +
                                                      ", " + entry.time + ")"
                                                : "the " + entry.what + " (" + entry.time + ")";
    if (AskQuestion(dialog, "Put " + entry.name + " back as it was in " + source + "?",
                    "Restore") != MBID_YES) {
        return 0;
    }
    const std::optional<history::FileAsRead> before = history::ReadFileText(entry.hostFile);
    if (!PutTextBack(dialog, entry.name, entry.hostFile, *text, history::VersionKind::Restore)) {
        return 0;
    }
    // Undo last takes the Restore back, as it takes back a Save.
    if (before && before->exists && before->bytes() != *text) {
        history::AddRunStep({"Restore", {{entry.name, entry.hostFile, before->held, *text}}});
    }
    ShowFilesPutBack(MainWindowOf(dialog), "Restored: " + entry.name + " as in " + source);
    FillEntries(dialog);
    ShowDifferences(dialog);
    return 0;
}

MRESULT Close(HWND dialog, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(dialog, DID_OK);
    return 1;
}

// Enter presses the default button, Close; Escape sends DID_CANCEL: both only close.
const CommandRow CommandTable[] = {
    {DID_OK, Close},
    {DID_CANCEL, Close},
    {kRestoreButton, Restore},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Initialise},
    {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_HELP, ShowHelpOf<kHelpPanel>},
    {WM_CONTROL, Control},
    {0, nullptr},
};

}  // namespace

void RunBackupsDialog(HWND page) {
    WinDlgBox(HWND_DESKTOP, page, BackupsDlgProc, NULLHANDLE, BACKUPS_TEMPLATE, nullptr);
    Entries.clear();
}

MRESULT BackupsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
