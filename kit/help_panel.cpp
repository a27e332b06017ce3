/*
 * Asks the help manager for a panel by numeric resource id, and turns a null help instance or a
 * non-zero reply into an error box.
 */
#include "kit/help_panel.h"

#include "kit/message_boxes.h"

void ShowHelpPanel(HWND helpInstance, USHORT panel) {
    if (helpInstance == NULLHANDLE) {
        ShowErrorBox(HWND_DESKTOP, "Help not available.");
        return;
    }
    // The help manager answers 0 once the panel is showing.
    const MRESULT reply = WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(panel),
                                     MPFROMSHORT(static_cast<USHORT>(HM_RESOURCEID)));
    if (reply != 0) {
        ShowErrorBox(HWND_DESKTOP, "Unable to display Help!");
    }
}
