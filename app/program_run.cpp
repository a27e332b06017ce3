#include "app/program_run.h"

#include "app/main_window.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/text_helpers.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/pm.h"

namespace {

constexpr ULONG HELP_TABLE = 1;  // resource of the help table in the program file

// The drive and directory of the program file, separator included ("E:\UTIL\"), split as the
// profile's place is, so that TOLV.HLP and TOLV.INI lie in the same directory; empty when the
// path has none.
std::string ProgramDirectory(const std::vector<std::string>& arguments) {
    return arguments.empty() ? std::string() : tollvane::SplitLastComponent(arguments[0]).directory;
}

HWND CreateHelp(const std::vector<std::string>& arguments) {
    HELPINIT init;
    init.helpTableResource = HELP_TABLE;
    init.hmodHelpTableModule = NULLHANDLE;
    init.hmodAccelActionBarModule = NULLHANDLE;
    init.idAccelTable = 0;
    init.idActionBar = 0;
    init.pszHelpWindowTitle = "Tollvane";
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = ProgramDirectory(arguments) + "TOLV.HLP";
    return WinCreateHelpInstance(AnchorBlock, &init);
}

// A temporary file lives from a page's Save to the end of the run.
void RemoveTemporaryFile(const std::string& path) {
    if (FileExists(path)) {
        DosDelete(path);
    }
}

}  // namespace

int TollvaneMain(const std::vector<std::string>& arguments) {
    // A fresh prefix gets its drive C with the sample files before anything reads them.
    tollvane::EnsurePrefix();
    LoadFileSettings(arguments);

    AnchorBlock = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(AnchorBlock, 0);

    // The pages read their statements while the main window loads.
    const HWND mainWindow = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE,
                                       MAIN_WINDOW_TEMPLATE, nullptr);

    HelpInstance = CreateHelp(arguments);
    if (HelpInstance == NULLHANDLE) {
        ShowErrorBox(HWND_DESKTOP, "Unable to initialize Help!");
    } else {
        WinAssociateHelpInstance(HelpInstance, mainWindow);
    }

    WinProcessDlg(mainWindow);

    if (HelpInstance != NULLHANDLE) {
        WinDestroyHelpInstance(HelpInstance);
        HelpInstance = NULLHANDLE;
    }
    RemoveTemporaryFile(ConfigTemp);
    RemoveTemporaryFile(AutoexecTemp);
    // The pages receive WM_DESTROY here; the User settings page stores its choices.
    WinDestroyWindow(mainWindow);
    WinDestroyMsgQueue(queue);
    WinTerminate(AnchorBlock);
    return 0;
}
