// Running dialogs modally, ending them, and the default dialog procedure.

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/window_table.h"
#include "platform/windows/window_view.h"

namespace tollvane {

namespace {

Window* FindDialog(HWND handle) {
    Window* w = FindWindow(handle);
    return w != nullptr && w->kind == WindowKind::Dialog ? w : nullptr;
}

void SetVisible(Window& window, bool visible) {
    if (window.visible != visible) {
        window.visible = visible;
        NotifyChanged(window.handle, WindowChange::Visibility);
    }
}

}  // namespace

}  // namespace tollvane

ULONG WinProcessDlg(HWND dialog) {
    using namespace tollvane;
    Window* w = FindDialog(dialog);
    if (w == nullptr) {
        return DID_ERROR;
    }
    // A dialog dismissed while it was loading (in its WM_INITDLG) ends at once.
    if (w->dismissed) {
        return w->result;
    }
    w->modal = true;
    SetVisible(*w, true);
    ModalFrames().push_back(ModalFrame{dialog, false, 0});
    const size_t frameIndex = ModalFrames().size() - 1;

    CurrentDisplay().RunModalLoop(dialog);

    const ModalFrame frame = ModalFrames()[frameIndex];
    ModalFrames().resize(frameIndex);
    if (Window* ended = FindDialog(dialog)) {
        ended->modal = false;
    }
    return frame.dismissed ? frame.result : DID_ERROR;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG resource,
                void* createParams) {
    const HWND dialog = WinLoadDlg(parent, owner, procedure, module, resource, createParams);
    if (dialog == NULLHANDLE) {
        return DID_ERROR;
    }
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

BOOL WinDismissDlg(HWND dialog, ULONG result) {
    using namespace tollvane;
    Window* w = FindDialog(dialog);
    if (w == nullptr) {
        return FALSE;
    }
    w->dismissed = true;
    w->result = result;
    for (ModalFrame& frame : ModalFrames()) {
        if (frame.dialog == dialog) {
            frame.dismissed = true;
            frame.result = result;
        }
    }
    SetVisible(*w, false);
    return TRUE;
}

MRESULT WinDefDlgProc(HWND window, ULONG message, MPARAM, MPARAM) {
    // A dialog that does not handle WM_CLOSE ends as if cancelled: it receives DID_CANCEL, so
    // that its own Cancel gives the result (the Insert comments dialog answers 0), and one that
    // is still open then (the main window swallows DID_CANCEL) is dismissed with DID_CANCEL.
    // That is how the system menu and the program's own Exit end the main window.
    if (message == WM_CLOSE) {
        WinSendMsg(window, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(DID_CANCEL)),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        if (tollvane::WindowExists(window) && !tollvane::IsDialogDismissed(window)) {
            WinDismissDlg(window, DID_CANCEL);
        }
    }
    return 0;
}
