// The User Settings page: the program's own preferences. Which CONFIG.SYS and which
// AUTOEXEC.BAT the pages edit, and whether a Save is followed by the Insert comments dialog.
// From here the user picks either file with the file dialog, opens it in the system editor,
// copies both files to their backups, stores the preferences in the profile, and makes the
// other pages read their statements again (Refresh, which also ends every Save of the main
// window). It is the only page that writes the profile, and it stores a file name there only
// when the user changed it on the page (or pressed Save settings): files named on the command
// line are for that run only.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dialogs/backups_dialog.h"
#include "dialogs/backups_restore.h"
#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/desktop_helpers.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_procedure.h"
#include "kit/page_windows.h"
#include "kit/statement_writes.h"
#include "kit/text_helpers.h"
#include "pages/pages.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base_services.h"

namespace {

constexpr USHORT kEditConfigButton = 3;
constexpr USHORT kSelectConfigButton = 4;
constexpr USHORT kEditAutoexecButton = 5;
constexpr USHORT kSelectAutoexecButton = 6;
constexpr ULONG kConfigField = 7;
constexpr ULONG kAutoexecField = 8;
constexpr USHORT kSaveSettingsButton = 10;
constexpr ULONG kCommentsBox = 11;
constexpr USHORT kBackupsButton = 12;
constexpr USHORT kSetBackupsButton = 13;
constexpr USHORT kHelpPanel = 11;

// A path typed in a field has at most 143 characters and its terminator.
constexpr USHORT kPathLimit = 144;

const std::string kApplication = "TOLV";
const std::string kCommentsEntry = "Enable Comments";

const std::string kEditor = "E.EXE ";

// The pages that read their statements again on Refresh, in the order of Save.
constexpr PageIndex kReloadedPages[] = {
    PageShell,    PageStartup,  PagePaths,     PageSystem,      PageTasking,
    PageSwapFile, PageFatCache, PageHpfsCache, PageDosSettings,
};

// The name each field showed at the page's last Load, or stored in the profile since: a name
// the user did not change on the page is not stored when the program closes or saves, so that
// a file named on the command line (or the boot drive's default) never replaces the profile's.
std::string ShownConfigName;
std::string ShownAutoexecName;

// One of the two files: its field, its file setting and how the page speaks of it.
struct EditedFile {
    ULONG field;
    std::string* setting;
    std::string* shown;
    const char* profileEntry;
    const char* pattern;
    const char* selectTitle;
    const char* missingMessage;
};

const EditedFile kConfig = {kConfigField,
                            &ConfigFile,
                            &ShownConfigName,
                            "CONFIG.SYS",
                            "CONFIG.*",
                            "Select a CONFIG.SYS file",
                            "Unable to locate the specified CONFIG.SYS file."};
const EditedFile kAutoexec = {kAutoexecField,
                              &AutoexecFile,
                              &ShownAutoexecName,
                              "AUTOEXEC.BAT",
                              "AUTOEXEC.*",
                              "Select an AUTOEXEC.BAT file",
                              "Unable to locate the specified AUTOEXEC.BAT file."};

// The profile operations on the program's profile, TOLV.INI.
HINI OpenTheProfile() {
    return PrfOpenProfile(AnchorBlock, IniFile);
}

void WriteEntry(HINI profile, const std::string& key, const std::string& value) {
    PrfWriteProfileString(profile, kApplication, key, value);
}

// The file's name as the field shows it goes into the profile, and counts as shown from now on.
void StoreName(HINI profile, const EditedFile& file, const std::string& name) {
    WriteEntry(profile, file.profileEntry, name);
    *file.shown = name;
}

// Whether the user changed the file's name on the page since its Load or its last store.
bool NameChanged(HWND page, const EditedFile& file) {
    return FieldText(page, file.field) != *file.shown;
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    SetTextLimit(page, kConfigField, kPathLimit);
    SetTextLimit(page, kAutoexecField, kPathLimit);
    SetFieldText(page, kConfigField, ConfigFile);
    SetFieldText(page, kAutoexecField, AutoexecFile);
    ShownConfigName = ConfigFile;
    ShownAutoexecName = AutoexecFile;
    // Comments are on unless the profile says otherwise.
    bool comments = true;
    if (const HINI profile = OpenTheProfile(); profile != NULLHANDLE) {
        comments = PrfQueryProfileInt(profile, kApplication, kCommentsEntry, 1) != 0;
        PrfCloseProfile(profile);
    }
    SetCheck(page, kCommentsBox, comments);
    return 0;
}

// The comments choice into the profile and into CommentsEnabled, which the main window reads
// after its Save.
void StoreCommentsChoice(HWND page, HINI profile) {
    const bool enabled = IsChecked(page, kCommentsBox);
    WriteEntry(profile, kCommentsEntry, enabled ? "1" : "0");
    CommentsEnabled = enabled ? 1 : 0;
}

// The main window's Save: the typed names become the edited files, and those the user changed
// on the page are stored as they are; the main window's Refresh then reloads the pages from
// them.
MRESULT StoreOnSave(HWND page, ULONG, MPARAM, MPARAM) {
    const HINI profile = OpenTheProfile();
    if (profile == NULLHANDLE) {
        return 0;
    }
    for (const EditedFile* file : {&kConfig, &kAutoexec}) {
        const bool changed = NameChanged(page, *file);
        *file->setting = FieldText(page, file->field);
        if (changed) {
            StoreName(profile, *file, *file->setting);
        }
    }
    StoreCommentsChoice(page, profile);
    PrfCloseProfile(profile);
    return 0;
}

// Which names a store of the preferences takes: every name the page shows (Save settings), or
// only those the user changed on the page (closing).
enum class Names { Shown, Changed };

// Stores the preferences, each file name that `names` takes only when it names an existing
// file: at the first that does not, a message says so and nothing after it is stored. The
// typed name is the edited file from now on in either case.
void StoreCheckedSettings(HWND page, HINI profile, Names names) {
    for (const EditedFile* file : {&kConfig, &kAutoexec}) {
        const bool changed = NameChanged(page, *file);
        *file->setting = FieldText(page, file->field);
        if (names == Names::Changed && !changed) {
            continue;
        }
        if (!FileExists(*file->setting)) {
            ShowErrorBox(page, file->missingMessage);
            return;
        }
        StoreName(profile, *file, *file->setting);
    }
    StoreCommentsChoice(page, profile);
}

void StoreSettings(HWND page, Names names) {
    const HINI profile = OpenTheProfile();
    if (profile != NULLHANDLE) {
        StoreCheckedSettings(page, profile, names);
        PrfCloseProfile(profile);
    }
}

MRESULT SaveSettings(HWND page, ULONG, MPARAM, MPARAM) {
    StoreSettings(page, Names::Shown);
    return 0;
}

// The typed names become the edited files, unchecked, and every settings page reads its
// statements again from them, discarding what was typed and not saved; only a page whose write
// failed in the Save that ends with this Refresh keeps what the user typed.
MRESULT Refresh(HWND page, ULONG, MPARAM, MPARAM) {
    ConfigFile = FieldText(page, kConfigField);
    AutoexecFile = FieldText(page, kAutoexecField);
    for (const PageIndex reloaded : kReloadedPages) {
        if (!KeepsUnsavedInput(PageWindows[reloaded])) {
            WinSendMsg(PageWindows[reloaded], WM_INITDLG, MPVOID, MPVOID);
        }
    }
    // The main window (the notebook's parent) names the files it now edits.
    const HWND frame = WinQueryWindow(WinQueryWindow(page, QW_PARENT), QW_PARENT);
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(CMD_FILES_READ), MPVOID);
    return 0;
}

// A variable of the environment; empty when unset or only blanks.
std::string EnvironmentWord(const char* name) {
    const char* value = std::getenv(name);
    const std::string text = value != nullptr ? value : "";
    return text.find_first_not_of(" \t") == std::string::npos ? std::string() : text;
}

// Why the editor could not be started for `name`: a file on no mapped drive, or which editor
// E.EXE stood for (the user's $VISUAL, else $EDITOR, else the desktop's application for plain
// text) and that those variables choose it.
std::string EditorFailureDetail(const std::string& name) {
    std::string whyNot;
    if (!tollvane::ResolveHostPath(name, whyNot)) {
        return DescribeFailure(name, std::string(), whyNot);
    }
    const std::string visual = EnvironmentWord("VISUAL");
    const std::string editor = EnvironmentWord("EDITOR");
    std::string tried;
    if (!visual.empty()) {
        tried = "Tried $VISUAL (" + visual + ")";
        if (!editor.empty()) {
            tried += ", then $EDITOR (" + editor + ")";
        }
    } else if (!editor.empty()) {
        tried = "Tried $EDITOR (" + editor + ")";
    }
    if (tried.empty()) {
        return "Tried the desktop's default application for plain text, then xdg-open; neither "
               "$VISUAL nor $EDITOR is set. $VISUAL, else $EDITOR, chooses the editor: set one "
               "to the editor's program.";
    }
    return tried +
           ", then the desktop's default application for plain text. $VISUAL, else $EDITOR, "
           "chooses the editor: set it to a program that can be found.";
}

// Opens the file that the field names in the system editor; the program does not wait for it.
template <const EditedFile* file>
MRESULT Edit(HWND page, ULONG, MPARAM, MPARAM) {
    const std::string name = FieldText(page, file->field);
    if (name.empty()) {
        ShowErrorBox(page, "No File specified.");
        return 0;
    }
    if (!StartProgram(kEditor + name)) {
        ShowErrorBox(page, "Unable to start the editor.", EditorFailureDetail(name));
    }
    return 0;
}

// The file dialog opens in the directory of the file that the field names, showing the files
// that the pattern matches; the chosen file goes into the field.
template <const EditedFile* file>
MRESULT Select(HWND page, ULONG, MPARAM, MPARAM) {
    std::string name =
        tollvane::SplitLastComponent(FieldText(page, file->field)).directory + file->pattern;
    if (SelectFileDialog(page, file->selectTitle, name, kPathLimit, FDS_OPEN_DIALOG)) {
        SetFieldText(page, file->field, name);
    }
    return 0;
}

// Where a backup copy lies, as a box names a file: its host directory, and its OS/2 path where
// a drive maps it ("C:\ (/mnt/os2)"); the name as set when it resolves to nothing.
std::string BackupPlace(const std::string& backup) {
    const std::optional<std::string> host = tollvane::ResolveHostPath(backup);
    if (!host) {
        return backup;
    }
    const std::string directory = std::filesystem::path(*host).parent_path().string();
    return DescribeFile(tollvane::Os2PathForHost(directory).value_or(std::string()), directory);
}

// "CONFIG.SAV and AUTOEXEC.SAV in DIRECTORY", or each copy with its own directory.
std::string BackupCopiesText(bool autoexecToo) {
    const std::string configName = tollvane::SplitLastComponent(ConfigBackup).name;
    const std::string configPlace = BackupPlace(ConfigBackup);
    if (!autoexecToo) {
        return configName + " in " + configPlace;
    }
    const std::string autoexecName = tollvane::SplitLastComponent(AutoexecBackup).name;
    const std::string autoexecPlace = BackupPlace(AutoexecBackup);
    if (autoexecPlace == configPlace) {
        return configName + " and " + autoexecName + " in " + configPlace;
    }
    return configName + " in " + configPlace + ", " + autoexecName + " in " + autoexecPlace;
}

// The main window, whose status line says what became of the copies: the notebook's parent.
HWND FrameOf(HWND page) {
    return WinQueryWindow(WinQueryWindow(page, QW_PARENT), QW_PARENT);
}

// Copies the edited files (not the names typed in the fields) to their backups. Each backup is
// replaced whole or not at all, so a failed copy leaves the previous backup as it was. The
// question names where the copies go, and the status line where they went.
MRESULT SetAsBackups(HWND page, ULONG, MPARAM, MPARAM) {
    if (AskQuestion(page, "Set the current files as the backup files?", "Set backups",
                    "The copies go to " + BackupCopiesText(true) + ".",
                    MB_DEFBUTTON1) != MBID_YES) {
        return 0;
    }
    KeepOldBackupCopies();
    if (!CopyTextFile(ConfigFile, ConfigBackup).empty()) {
        ShowErrorBox(page, "Error copying CONFIG.SYS to backup file.");
        return 0;
    }
    const bool autoexecCopied = CopyTextFile(AutoexecFile, AutoexecBackup).empty();
    TvSetStatusText(FrameOf(page), TVSL_SAVED,
                    "Backups set: " + BackupCopiesText(autoexecCopied) +
                        (autoexecCopied ? std::string() : "; AUTOEXEC.BAT was not copied"));
    if (!autoexecCopied) {
        ShowErrorBox(page, "Error copying AUTOEXEC.BAT to backup file.");
    }
    return 0;
}

// The versions of both files and their backup copies, with Restore.
MRESULT OpenBackups(HWND page, ULONG, MPARAM, MPARAM) {
    RunBackupsDialog(page);
    return 0;
}

// The program closes: the names the user changed on the page and the comments choice go into
// the profile.
MRESULT Destroy(HWND page, ULONG, MPARAM, MPARAM) {
    StoreSettings(page, Names::Changed);
    return 0;
}

const CommandRow CommandTable[] = {
    {kEditConfigButton, Edit<&kConfig>},
    {kEditAutoexecButton, Edit<&kAutoexec>},
    {kSetBackupsButton, SetAsBackups},
    {CMD_SAVE, StoreOnSave},
    {CMD_REFRESH, Refresh},
    {kSaveSettingsButton, SaveSettings},
    {kSelectConfigButton, Select<&kConfig>},
    {kSelectAutoexecButton, Select<&kAutoexec>},
    {kBackupsButton, OpenBackups},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},
    {WM_DESTROY, Destroy},
    {0, nullptr},
};

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable};

}  // namespace

MRESULT wpUserPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
