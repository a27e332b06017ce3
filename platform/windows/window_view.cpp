/*
 * Copies window records into independent snapshots and answers questions about dialogs from the
 * window table and the modal frames. A snapshot does not follow later changes, so a caller takes a
 * new one after a notification. ResetWindowSystem is the one function here that changes state.
 */
#include "platform/windows/window_view.h"

#include "platform/pm.h"
#include "platform/windows/window_table.h"

namespace tollvane {

WindowSnapshot SnapshotWindow(HWND window) {
    WindowSnapshot s;
    const Window* w = FindWindow(window);
    if (w == nullptr) {
        return s;
    }
    s.handle = w->handle;
    s.kind = w->kind;
    s.control = w->control;
    s.templateId = w->templateId;
    s.parent = w->parent;
    s.owner = w->owner;
    s.id = w->id;
    s.text = w->text;
    s.style = w->style;
    s.enabled = w->enabled;
    s.visible = w->visible;
    s.modal = w->modal;
    s.x = w->x;
    s.y = w->y;
    s.cx = w->cx;
    s.cy = w->cy;
    s.font = w->font;
    s.textColour = w->textColour;
    s.textLimit = w->textLimit;
    s.check = w->check;
    s.items = w->items;
    s.selected = w->selected;
    for (const NotebookPage& page : w->pages) {
        s.pages.push_back(NotebookPageView{page.pageId, page.tabText, page.window});
    }
    s.topPage = w->topPage;
    s.tabWidth = w->majorTabWidth;
    s.tabHeight = w->majorTabHeight;
    s.colours = w->colours;
    s.children = w->children;
    return s;
}

bool WindowExists(HWND window) {
    return FindWindow(window) != nullptr;
}

std::vector<HWND> TopLevelDialogs() {
    std::vector<HWND> dialogs;
    for (const auto& [handle, w] : AllWindows()) {
        // The kind alone is not enough, because notebook pages are dialogs as well; the parent
        // tells them apart.
        if (w->kind == WindowKind::Dialog && w->parent == HWND_DESKTOP) {
            dialogs.push_back(handle);
        }
    }
    return dialogs;
}

// A dismissed frame stays on the stack until its WinProcessDlg returns, so it is skipped here.
// With the main window's frame below a dismissed inner one, the main window is already the answer
// and takes input again.
HWND ActiveModalDialog() {
    const std::vector<ModalFrame>& frames = ModalFrames();
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (!frame->dismissed && FindWindow(frame->dialog) != nullptr) {
            return frame->dialog;
        }
    }
    return NULLHANDLE;
}

bool IsDialogDismissed(HWND dialog) {
    const Window* w = FindWindow(dialog);
    return w != nullptr && w->dismissed;
}

HWND FocusWindow() {
    return FocusState();
}

void ResetWindowSystem() {
    ForgetAllWindows();
}

}  // namespace tollvane
