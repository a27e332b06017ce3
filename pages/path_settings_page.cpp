// The Paths page: the three search paths of CONFIG.SYS, SET PATH= (programs), LIBPATH=
// (dynamic-link libraries) and SET DPATH= (data files). Each is shown as the directories of a
// combo box list; "+" adds one through the Add Path dialog, "-" removes the selected one,
// and Save writes each list back as its directories, each closed by ';'.

#include <string>

#include "dialogs/add_path_dialog.h"
#include "engine/engine.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/path_list.h"
#include "kit/statement_writes.h"
#include "pages/pages.h"

namespace {

constexpr USHORT kHelpPanel = 6;
constexpr USHORT kEntryLimit = 260;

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

// The statements in the order of the statement table.
enum PathStatement : unsigned { ProgramPath, LibraryPath, DataPath };

template <const SearchPath* path>
Proposal ProposePath(HWND page) {
    return {Proposal::Write, JoinPathList(ListItems(page, path->list))};
}

const ControlRow kControls[] = {
    {kProgramPath.list, ControlKind::Items, Statement(ProgramPath), false},
    {kLibraryPath.list, ControlKind::Items, Statement(LibraryPath), false},
    {kDataPath.list, ControlKind::Items, Statement(DataPath), false},
};

const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, kProgramPath.key,
     ProposePath<&kProgramPath>},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, kLibraryPath.key,
     ProposePath<&kLibraryPath>},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, kDataPath.key, ProposePath<&kDataPath>},
};

const PageControls Controls = {kControls, kStatements};

// Fills the list with the directories of the statement's value, the first one selected.
void LoadPath(HWND page, const SearchPath& path) {
    LoadPathList(page, path.list, QuerySetting(ConfigFile, path.key));
}

MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    for (const SearchPath* path : {&kProgramPath, &kLibraryPath, &kDataPath}) {
        SetTextLimit(page, path->list, kEntryLimit);
    }
    LoadPath(page, kLibraryPath);
    LoadPath(page, kProgramPath);
    LoadPath(page, kDataPath);
    return 0;
}

// Asks for a directory and puts it ahead of the selected element, or at the end of the list
// when none is selected; the closed box then shows it.
void AddDirectory(HWND page, const SearchPath& path) {
    std::string directory;
    if (RunAddPathDialog(page, directory) == 0) {
        return;
    }
    SelectItem(page, path.list,
               InsertItem(page, path.list, SelectedItem(page, path.list), directory));
}

// Writes one statement when the user changed its list. False when the page's Save must stop: a
// search path may not be blank, and a failed write is reported.
bool SavePath(HWND page, PathStatement statement, const SearchPath& path) {
    if ((ChangedStatements(page) & Statement(statement)) == 0) {
        return true;
    }
    if (JoinPathList(ListItems(page, path.list)).empty()) {
        ShowErrorBox(page, path.blankMessage);
        return false;
    }
    ResultText result;
    if (SaveStatement(page, statement, result) == WriteOutcome::Failed) {
        ShowErrorBox(page, &path == &kProgramPath ? kPathWriteFailed : result);
        return false;
    }
    return true;
}

MRESULT Save(HWND page, ULONG, MPARAM, MPARAM) {
    if (SavePath(page, ProgramPath, kProgramPath) && SavePath(page, LibraryPath, kLibraryPath)) {
        SavePath(page, DataPath, kDataPath);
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
    RemoveSelectedElement(page, path->list);
    return 0;
}

const CommandRow CommandTable[] = {
    {CMD_SAVE, Save},
    {kProgramPath.addButton, Add<&kProgramPath>},
    {kProgramPath.removeButton, Remove<&kProgramPath>},
    {kLibraryPath.addButton, Add<&kLibraryPath>},
    {kLibraryPath.removeButton, Remove<&kLibraryPath>},
    {kDataPath.addButton, Add<&kDataPath>},
    {kDataPath.removeButton, Remove<&kDataPath>},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, Load},
    {0, nullptr},
};

const PageRows Rows = {kHelpPanel, DestroyThePage, MessageTable, CommandTable, &Controls};

}  // namespace

MRESULT wpPathSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
