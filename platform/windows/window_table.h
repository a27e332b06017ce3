#pragma once
// The window system's own record of every window: its state, kept by handle. Handles are
// handed out in increasing order and never reused, so a handle kept after its window was
// destroyed never reaches another window.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/os2_types.h"
#include "platform/windows/dialog_template.h"
#include "platform/windows/window_view.h"

namespace tollvane {

struct NotebookPage {
    ULONG pageId = 0;
    USHORT style = 0;
    std::string tabText;
    HWND window = NULLHANDLE;
};

struct Window {
    HWND handle = NULLHANDLE;
    WindowKind kind = WindowKind::Control;
    ControlKind control = ControlKind::Static;
    ULONG templateId = 0;
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    LONG id = -1;
    std::string text;
    ULONG style = 0;
    bool enabled = true;
    bool visible = true;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::string font;
    std::string textColour;
    std::vector<HWND> children;
    bool destroying = false;
    void* userPointer = nullptr;  // QWL_USER: the program's own, never freed here

    // Dialogs.
    PFNWP procedure = nullptr;
    bool modal = false;
    bool dismissed = false;
    ULONG result = 0;

    // Entry fields and combo boxes.
    LONG textLimit = 0;

    // Check boxes and radio buttons.
    int check = 0;

    // List and combo boxes.
    std::vector<std::string> items;
    LONG selected = -1;

    // Notebooks.
    std::vector<NotebookPage> pages;
    ULONG topPage = 0;
    ULONG nextPageId = 1;
    LONG majorTabWidth = 0, majorTabHeight = 0;
    LONG minorTabWidth = 0, minorTabHeight = 0;
    std::vector<LONG> colours;

    // Help instances.
    HWND associatedWindow = NULLHANDLE;
};

// A fresh handle, never given out before (windows, anchor blocks, queues, pointers share them).
LHANDLE NewHandle();

// Creates the record of a new window of `kind` under a fresh handle. The reference stays valid
// until the window is forgotten.
Window& NewWindow(WindowKind kind);

// The window, or nullptr when the handle is null, unknown or destroyed.
Window* FindWindow(HWND handle);

// Forgets the window's record (its children are not touched).
void ForgetWindow(HWND handle);

// Every window, by handle, that is in creation order.
const std::map<HWND, std::unique_ptr<Window>>& AllWindows();

// Forgets every window and every modal loop; the focus goes nowhere.
void ForgetAllWindows();

// The keyboard focus.
HWND FocusState();
void SetFocusState(HWND window);

// The modal loops that are running, innermost last. A loop remembers its dialog's result even
// when the dialog is destroyed before the loop returns.
struct ModalFrame {
    HWND dialog = NULLHANDLE;
    bool dismissed = false;
    ULONG result = 0;
};
std::vector<ModalFrame>& ModalFrames();

// True when `window` is `ancestor` or lies inside it.
bool IsWithin(HWND window, HWND ancestor);

// The dialog that `window` belongs to: itself when it is a dialog, else its nearest ancestor
// that is one; nullptr when none.
Window* EnclosingDialog(HWND window);

// Tells the display that the window's state changed.
void NotifyChanged(HWND window, WindowChange change);

}  // namespace tollvane
