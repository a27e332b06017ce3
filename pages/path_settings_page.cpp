// The Paths page: the three search paths of CONFIG.SYS, SET PATH= (programs), LIBPATH=
// (dynamic-link libraries) and SET DPATH= (data files). Each is shown as the directories of a
// combo box list; "+" adds one through the Add/Modify Path dialog, "-" removes the selected one,
// and Save writes each list back as its directories, each closed by ';'.

#include <string>

#include "app/command_ids.h"
#include "app/dispatch.h"
#include "app/file_settings.h"
#include "app/message_boxes.h"
#include "app/text_helpers.h"
#include "dialogs/add_path_dialog.h"
#include "engine/engine.h"
#include "pages/pages.h"
#include "pages/standard_rows.h"

namespace {

constexpr USHORT kHelpPanel = 6;
constexpr USHORT kEntryLimit = 260;
// The longest item text a list can be asked for; path elements are far shorter.
constexpr USHORT kItemTextMax = 0xFFFF;

// A search path, its combo box and its "+" and "-" buttons.
struct SearchPath {
    ULONG list;
    USHORT addButton;
    USHORT removeButton;
    const char* key;
    const char* blankMessage;
};

constexpr SearchPath kProgramPath = {
    3, 981, 982, "SET PATH=", "PATH setting cannot be blank. Press the Help button"};
constexpr SearchPath kLibraryPath = {
    4, 983, 984, "LIBPATH=", "LIBPATH setting cannot be blank. Press the Help button"};
constexpr SearchPath kDataPath = {
    5, 985, 986, "SET DPATH=", "DPATH setting cannot be blank. Press the Help button"};

const std::string kPathWriteFailed = "Error writing the PATH settings to CONFIG.SYS file.";

SHORT SelectedIndex(HWND page, ULONG list) {
    const MRESULT reply = WinSendDlgItemMsg(page, list, LM_QUERYSELECTION,
                                            MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID);
    return static_cast<SHORT>(SHORT1FROMMP(reply));
}

SHORT ItemCount(HWND page, ULONG list) {
    return static_cast<SHORT>(
        SHORT1FROMMP(WinSendDlgItemMsg(page, list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
}

void InsertItem(HWND page, ULONG list, SHORT index, const std::string& text) {
    WinSendDlgItemMsg(page, list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(index)),
                      MPFROMP(&text));
}

void SelectItem(HWND page, ULONG list, SHORT index) {
    WinSendDlgItemMsg(page, list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)),
                      MPFROMLONG(TRUE));
}

std::string ItemText(HWND page, ULONG list, SHORT index) {
    std::string text;
    WinSendDlgItemMsg(page, list, LM_QUERYITEMTEXT,
                      MPFROM2SHORT(static_cast<USHORT>(index), kItemTextMax), MPFROMP(&text));
    return text;
}

// Fills the list with the directories of the statement's value. Each directory closed by ';' is
// one element, stripped of blanks and tabs, also when nothing stands between two ';'. Text
// behind the last ';' becomes a last element too, so that the next Save keeps it.
void LoadPath(HWND page, const SearchPath& path) {
    const std::string value = QuerySetting(ConfigFile, path.key);
    WinSendDlgItemMsg(page, path.list, LM_DELETEALL, MPVOID, MPVOID);
    if (value.empty()) {
        return;
    }
    std::size_t scan = 0;
    for (std::size_t semicolon = value.find(';'); semicolon != std::string::npos;
         semicolon = value.find(';', scan)) {
        std::string element = value.substr(scan, semicolon - scan);
        InsertItem(page, path.list, LIT_END, TrimBlanks(element));
        scan = semicolon + 1;
    }
    std::string rest = value.substr(scan);
    if (!TrimBlanks(rest).empty()) {
        InsertItem(page, path.list, LIT_END, rest);
    }
    if (ItemCount(page, path.list) > 0) {
        SelectItem(page, path.list, 0);
    }
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    for (const SearchPath* path : {&kProgramPath, &kLibraryPath, &kDataPath}) {
        WinSendDlgItemMsg(page, path->list, EM_SETTEXTLIMIT, MPFROMSHORT(kEntryLimit), MPVOID);
    }
    LoadPath(page, kLibraryPath);
    LoadPath(page, kProgramPath);
    LoadPath(page, kDataPath);
    return 0;
}

// Asks for a directory and puts it ahead of the selected element, or at the end of the list
// when none is selected.
void AddDirectory(HWND page, const SearchPath& path) {
    std::string directory;
    if (RunAddPathDialog(page, directory) == 0) {
        return;
    }
    InsertItem(page, path.list, SelectedIndex(page, path.list), directory);
}

// Removes the selected element; the one that moves into its place becomes selected.
void RemoveDirectory(HWND page, const SearchPath& path) {
    const SHORT selected = SelectedIndex(page, path.list);
    if (selected == LIT_NONE) {
        return;
    }
    const MRESULT left = WinSendDlgItemMsg(page, path.list, LM_DELETEITEM,
                                           MPFROMSHORT(static_cast<USHORT>(selected)), MPVOID);
    if (selected < static_cast<SHORT>(SHORT1FROMMP(left))) {
        SelectItem(page, path.list, selected);
    }
}

// The list's directories as one value, each closed by ';'; empty elements are left out.
std::string JoinPath(HWND page, const SearchPath& path) {
    std::string value;
    const SHORT count = ItemCount(page, path.list);
    for (SHORT index = 0; index < count; ++index) {
        const std::string element = ItemText(page, path.list, index);
        if (!element.empty()) {
            value += element;
            value += ';';
        }
    }
    return value;
}

// Writes one statement. False when the page's Save must stop: a search path may not be blank,
// and a failed write is reported.
bool SavePath(HWND page, const SearchPath& path) {
    const std::string value = JoinPath(page, path);
    if (value.empty()) {
        ShowErrorBox(page, path.blankMessage);
        return false;
    }
    const ResultText result = WriteSetting(ConfigFile, ConfigTemp, path.key, value);
    if (!result.empty()) {
        ShowErrorBox(page, &path == &kProgramPath ? kPathWriteFailed : result);
        return false;
    }
    return true;
}

MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (SavePath(page, kProgramPath) && SavePath(page, kLibraryPath)) {
        SavePath(page, kDataPath);
    }
    return 0;
}

template <const SearchPath* path>
MRESULT Add(HWND page, ULONG, MPARAM, MPARAM) {
    AddDirectory(page, *path);
    return 0;
}

template <const SearchPath* path>
MRESULT Remove(HWND page, ULONG, MPARAM, MPARAM) {
    RemoveDirectory(page, *path);
    return 0;
}

const CommandRow CommandTable[] = {
    {DID_OK, DestroyThePage},
    {DID_CANCEL, AnswerOne},
    {CMD_SAVE, Save},
    {kProgramPath.addButton, Add<&kProgramPath>},
    {kProgramPath.removeButton, Remove<&kProgramPath>},
    {kLibraryPath.addButton, Add<&kLibraryPath>},
    {kLibraryPath.removeButton, Remove<&kLibraryPath>},
    {kDataPath.addButton, Add<&kDataPath>},
    {kDataPath.removeButton, Remove<&kDataPath>},
    {CMD_OPTIMIZE_PAGE, AnswerZero},
    {CMD_PAGE_UNDO, AnswerZero},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},       {WM_HELP, ShowPageHelp<kHelpPanel>},
    {WM_CONTROL, AnswerZero}, {WM_COMMAND, CommandDispatcher<CommandTable>},
    {WM_DESTROY, AnswerZero}, {0, nullptr},
};

}  // namespace

MRESULT wpPathSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
