/*
 * Owns the records of all windows in a map from handle to heap-allocated Window, together with the
 * focus and the stack of modal loops. Other code keeps handles and resolves them through
 * FindWindow, again after any call that may destroy a window, because ForgetWindow frees the
 * record and leaves old pointers dangling. Parent links are handles too, so walks up the tree stop
 * at the first one without a record.
 */
#include "platform/windows/window_table.h"

namespace tollvane {

namespace {

struct WindowTable {
    std::map<HWND, std::unique_ptr<Window>> windows;
    HWND focus = NULLHANDLE;
    std::vector<ModalFrame> modalFrames;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

// Handles start well above the desktop and the other reserved values of the interface.
LHANDLE nextHandle = 0x10000;

}  // namespace

LHANDLE NewHandle() {
    return nextHandle++;
}

Window& NewWindow(WindowKind kind) {
    auto window = std::make_unique<Window>();
    window->handle = NewHandle();
    window->kind = kind;
    // Taken before the move below empties `window`; the record stays at the same heap address, so
    // the reference remains good.
    Window& record = *window;
    Table().windows.emplace(record.handle, std::move(window));
    return record;
}

Window* FindWindow(HWND handle) {
    auto& windows = Table().windows;
    auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second.get();
}

void ForgetWindow(HWND handle) {
    Table().windows.erase(handle);
}

const std::map<HWND, std::unique_ptr<Window>>& AllWindows() {
    return Table().windows;
}

void ForgetAllWindows() {
    Table().windows.clear();
    Table().focus = NULLHANDLE;
    Table().modalFrames.clear();
}

// Checks the stored handle on each read, so a focus window that has since been destroyed reads as
// NULLHANDLE.
HWND FocusState() {
    return FindWindow(Table().focus) != nullptr ? Table().focus : NULLHANDLE;
}

void SetFocusState(HWND window) {
    Table().focus = window;
}

std::vector<ModalFrame>& ModalFrames() {
    return Table().modalFrames;
}

bool IsWithin(HWND window, HWND ancestor) {
    for (Window* w = FindWindow(window); w != nullptr; w = FindWindow(w->parent)) {
        if (w->handle == ancestor) {
            return true;
        }
    }
    return false;
}

Window* EnclosingDialog(HWND window) {
    for (Window* w = FindWindow(window); w != nullptr; w = FindWindow(w->parent)) {
        if (w->kind == WindowKind::Dialog) {
            return w;
        }
    }
    return nullptr;
}

void NotifyChanged(HWND window, WindowChange change) {
    CurrentDisplay().WindowChanged(window, change);
}

}  // namespace tollvane
