#pragma once
// A read-only view of the window system's windows, for the displays and the scenario player.

#include <string>
#include <vector>

#include "platform/os2_types.h"
#include "platform/windows/dialog_template.h"

namespace tollvane {

enum class WindowKind {
    Dialog,       // a window loaded from a template (a dialog or a notebook page)
    Control,      // a control of a dialog; see ControlKind
    HelpInstance  // a help instance
};

struct NotebookPageView {
    ULONG pageId = 0;
    std::string tabText;
    HWND pageWindow = NULLHANDLE;
};

struct WindowSnapshot {
    HWND handle = NULLHANDLE;
    WindowKind kind = WindowKind::Control;
    ControlKind control = ControlKind::Static;  // for controls
    ULONG templateId = 0;                       // for dialogs
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    LONG id = -1;
    std::string text;  // window text; an entry field's or combo box's contents
    ULONG style = 0;
    bool enabled = true;
    bool visible = true;
    bool modal = false;  // a dialog running in a modal loop
    // Position in its parent, in pixels, as Presentation Manager gives it: (x, y) is the lower
    // left corner, measured from the parent's lower left corner with y upwards.
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::string font;
    std::string textColour;
    LONG textLimit = 0;                   // entry fields and combo boxes
    int check = 0;                        // check boxes and radio buttons
    std::vector<std::string> items;       // lists and combo boxes
    LONG selected = -1;                   // lists and combo boxes; -1 none
    std::vector<NotebookPageView> pages;  // notebooks, in page order
    ULONG topPage = 0;                    // notebooks
    LONG tabWidth = 0, tabHeight = 0;     // notebooks: major tab dimensions
    std::vector<LONG> colours;            // notebooks: colour index per region (index = region)
    std::vector<HWND> children;           // in template order
};

// The window's state now; handle NULLHANDLE when the window does not exist.
WindowSnapshot SnapshotWindow(HWND window);

// True while the window exists.
bool WindowExists(HWND window);

// The dialogs that are open, top-level ones (parent the desktop) in creation order.
std::vector<HWND> TopLevelDialogs();

// The innermost modal dialog that is running, or NULLHANDLE.
HWND ActiveModalDialog();

// True once WinDismissDlg was called for the dialog.
bool IsDialogDismissed(HWND dialog);

// The window that has the keyboard focus.
HWND FocusWindow();

// Forgets every window, as at the start of a fresh run (for tests and the scenario player).
void ResetWindowSystem();

}  // namespace tollvane
