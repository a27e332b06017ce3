#include "app/program_run.h"

#include "app/help_place.h"
#include "app/main_window.h"
#include "app/start_up_files.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/text_helpers.h"
#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/pm.h"

namespace {

constexpr ULONG HELP_TABLE = 1;  // resource of the help table in the program file

// The drive and directory of the program file, separator included ("E:\UTIL\"), split as the
// profile's place is: TOLV.HLP lies there, or for an installed program in its share/tollvane/
// (app/help_place.h); empty when the path has none.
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
    init.pszHelpLibraryName = HelpLibraryPath(ProgramDirectory(arguments));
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
    HWND mainWindow = NULLHANDLE;
    HMQ queue = NULLHANDLE;
    {
        // The start resolves the files through the drive table as it stood when it began.
        const tollvane::DriveTableScope drives;
        LoadFileSettings(arguments);

        AnchorBlock = WinInitialize(0);
        queue = WinCreateMsgQueue(AnchorBlock, 0);

        // The pages read their statements while the main window loads.
        mainWindow = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE,
                                MAIN_WINDOW_TEMPLATE, nullptr);
    }

    // A file to edit that cannot be read is told before the user works on the pages (its
    // message box waits for the user: the drive table is looked at anew afterwards).
    TellUnreadableFiles();

    HelpInstance = CreateHelp(arguments);
    if (HelpInstance == NULLHANDLE) {
        ShowErrorBox(HWND_DESKTOP, "Unable to initialize Help!",
                     HelpLookupDetail(ProgramDirectory(arguments)));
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
