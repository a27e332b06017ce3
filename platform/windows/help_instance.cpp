/*
 * Connects the program's help calls to the display. Creating a help instance opens the display's
 * help and adds a hidden window to stand for it; messages to that window ask the display for
 * panels by number. Associating and destroying first check that the handle names a window of this
 * kind.
 */
#include "platform/windows/help_instance.h"

#include "platform/display.h"
#include "platform/pm.h"

namespace tollvane {

MRESULT HelpInstanceProcedure(Window&, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message != HM_DISPLAY_HELP) {
        return 0;
    }
    // Panels are asked for by number only; a panel name cannot be shown.
    if (LONGFROMMP(mp2) != HM_RESOURCEID) {
        return 1;
    }
    return CurrentDisplay().ShowHelpPanel(SHORT1FROMMP(mp1)) ? 0 : 1;
}

}  // namespace tollvane

HWND WinCreateHelpInstance(HAB, HELPINIT* init) {
    using namespace tollvane;
    if (init == nullptr) {
        return NULLHANDLE;
    }
    // Help is opened before the window is made, so a failure leaves no window behind and is
    // reported through ulReturnCode.
    if (!CurrentDisplay().OpenHelp(init->pszHelpLibraryName, init->pszHelpWindowTitle)) {
        init->ulReturnCode = 1;
        return NULLHANDLE;
    }
    init->ulReturnCode = 0;
    Window& help = NewWindow(WindowKind::HelpInstance);
    help.text = init->pszHelpWindowTitle;
    help.parent = HWND_DESKTOP;
    help.owner = HWND_DESKTOP;
    help.visible = false;
    return help.handle;
}

BOOL WinAssociateHelpInstance(HWND helpInstance, HWND application) {
    using namespace tollvane;
    Window* help = FindWindow(helpInstance);
    if (help == nullptr || help->kind != WindowKind::HelpInstance) {
        return FALSE;
    }
    if (application != NULLHANDLE && FindWindow(application) == nullptr) {
        return FALSE;
    }
    // Replaces an earlier association; NULLHANDLE is accepted and clears it.
    help->associatedWindow = application;
    return TRUE;
}

BOOL WinDestroyHelpInstance(HWND helpInstance) {
    using namespace tollvane;
    const Window* help = FindWindow(helpInstance);
    if (help == nullptr || help->kind != WindowKind::HelpInstance) {
        return FALSE;
    }
    return WinDestroyWindow(helpInstance);
}
