#include "kit/desktop_helpers.h"

#include "kit/text_helpers.h"

bool SelectFileDialog(HWND owner, const std::string& title, std::string& buffer, std::size_t size,
                      ULONG flags) {
    FILEDLG dialog;
    dialog.fl = FDS_CENTER | flags;
    dialog.pszTitle = title;
    dialog.szFullFile = buffer;
    if (WinFileDlg(HWND_DESKTOP, owner, &dialog) == NULLHANDLE) {
        return false;
    }
    if (dialog.lReturn != static_cast<LONG>(DID_OK)) {
        return false;
    }
    if (dialog.szFullFile.size() >= size) {
        return false;
    }
    buffer = dialog.szFullFile;
    return true;
}

bool StartProgram(const std::string& commandLine) {
    // The program runs up to the first blank; what follows is its parameters.
    std::string program = commandLine;
    std::string parameters;
    const std::size_t blank = program.find_first_of(" \t");
    if (blank != std::string::npos) {
        parameters = program.substr(blank + 1);
        TrimBlanks(parameters);
        program.erase(blank);
    }

    // An independent, visible session in the foreground, of the type that the system chooses
    // for the program, inheriting from the shell; no title, termination queue, environment or
    // icon file of its own, default position and size.
    STARTDATA start;
    start.Related = SSF_RELATED_INDEPENDENT;
    start.FgBg = SSF_FGBG_FORE;
    start.TraceOpt = SSF_TRACEOPT_NONE;
    start.PgmName = program;
    start.PgmInputs = parameters;
    start.InheritOpt = SSF_INHERTOPT_SHELL;
    start.SessionType = SSF_TYPE_DEFAULT;
    start.PgmHandle = NULLHANDLE;
    start.PgmControl = SSF_CONTROL_VISIBLE;
    start.ObjectBuffLen = 100;  // room for the name of a module that fails to load

    ULONG session = 0;
    PID process = 0;
    return DosStartSession(&start, &session, &process) == NO_ERROR;
}

void CentreWindow(HWND window) {
    RECTL rectangle;
    WinQueryWindowRect(window, &rectangle);
    const LONG width = rectangle.xRight - rectangle.xLeft;
    const LONG height = rectangle.yTop - rectangle.yBottom;
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Integer division rounds toward zero, also for a window wider than the screen.
    const LONG x = (screenWidth - width) / 2;
    const LONG y = (screenHeight - height) / 2;
    WinSetWindowPos(window, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}
