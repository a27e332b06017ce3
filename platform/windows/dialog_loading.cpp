// Loading a dialog from its template: the dialog window, its controls, and WM_INITDLG.

#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/controls.h"
#include "platform/windows/template_registry.h"
#include "platform/windows/window_table.h"

namespace tollvane {

namespace {

struct Scale {
    double x = 1.0;
    double y = 1.0;
};

LONG ToPixels(LONG dialogUnits, double scale) {
    return static_cast<LONG>(std::lround(static_cast<double>(dialogUnits) * scale));
}

void PlaceInPixels(Window& window, LONG x, LONG y, LONG cx, LONG cy, Scale scale) {
    window.x = ToPixels(x, scale.x);
    window.y = ToPixels(y, scale.y);
    window.cx = ToPixels(cx, scale.x);
    window.cy = ToPixels(cy, scale.y);
}

HWND CreateControl(Window& dialog, const ControlTemplate& control, Scale scale) {
    Window& w = NewWindow(WindowKind::Control);
    w.control = control.kind;
    w.parent = dialog.handle;
    w.owner = dialog.handle;
    w.id = control.id;
    w.style = control.style;
    w.enabled = (control.style & WS_DISABLED) == 0;
    w.visible = (control.style & WS_VISIBLE) != 0;
    w.font = control.font.empty() ? dialog.font : control.font;
    w.textColour = control.textColour;
    PlaceInPixels(w, control.x, control.y, control.cx, control.cy, scale);
    if (HasEntryField(w)) {
        w.textLimit = control.textLimit >= 0 ? control.textLimit : kDefaultTextLimit;
        // A template text longer than the limit is shown whole: the limit grows to hold it.
        if (static_cast<LONG>(control.text.size()) > w.textLimit) {
            w.textLimit = static_cast<LONG>(control.text.size());
        }
    }
    w.text = control.text;
    dialog.children.push_back(w.handle);
    return w.handle;
}

// The control that a dialog gives the focus to first: its first enabled, visible tab stop.
HWND FirstFocusControl(const Window& dialog) {
    for (HWND child : dialog.children) {
        const Window* c = FindWindow(child);
        if (c != nullptr && (c->style & WS_TABSTOP) != 0 && c->enabled && c->visible) {
            return child;
        }
    }
    return NULLHANDLE;
}

bool IsTopLevel(const Window& dialog) {
    return dialog.parent == HWND_DESKTOP;
}

}  // namespace

}  // namespace tollvane

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE, ULONG resource,
                void* createParams) {
    using namespace tollvane;
    if (parent == NULLHANDLE) {
        parent = HWND_DESKTOP;
    }
    if (parent != HWND_DESKTOP && FindWindow(parent) == nullptr) {
        return NULLHANDLE;
    }
    const std::optional<DialogTemplate> dialogTemplate = FindDialogTemplate(resource);
    if (!dialogTemplate) {
        return NULLHANDLE;
    }

    Scale scale;
    CurrentDisplay().DialogUnitScale(dialogTemplate->font, &scale.x, &scale.y);

    Window& dialog = NewWindow(WindowKind::Dialog);
    const HWND handle = dialog.handle;
    dialog.templateId = resource;
    dialog.id = static_cast<LONG>(resource);
    dialog.parent = parent;
    dialog.owner = owner;
    dialog.procedure = procedure;
    dialog.text = dialogTemplate->title;
    dialog.style = dialogTemplate->frameStyle;
    dialog.font = dialogTemplate->font;
    PlaceInPixels(dialog, dialogTemplate->x, dialogTemplate->y, dialogTemplate->cx,
                  dialogTemplate->cy, scale);
    for (const ControlTemplate& control : dialogTemplate->controls) {
        CreateControl(dialog, control, scale);
    }
    if (Window* p = FindWindow(parent)) {
        p->children.push_back(handle);
    }

    // The display hears of the dialog first, then of each control in the dialog's order.
    const std::vector<HWND> controls = dialog.children;
    CurrentDisplay().WindowCreated(handle);
    for (HWND child : controls) {
        if (FindWindow(child) != nullptr) {
            CurrentDisplay().WindowCreated(child);
        }
    }

    const Window* loaded = FindWindow(handle);
    if (loaded == nullptr) {
        return NULLHANDLE;
    }
    const HWND firstFocus = FirstFocusControl(*loaded);
    const MRESULT keepFocus =
        WinSendMsg(handle, WM_INITDLG, MPFROMHWND(firstFocus), MPFROMP(createParams));

    loaded = FindWindow(handle);
    if (loaded == nullptr) {
        return NULLHANDLE;
    }
    // A dialog of its own (not a notebook page) takes the focus, unless its WM_INITDLG answered
    // that it placed the focus itself or already put it inside the dialog.
    if (keepFocus == FALSE && IsTopLevel(*loaded) && firstFocus != NULLHANDLE &&
        !IsWithin(FocusState(), handle) && FindWindow(firstFocus) != nullptr) {
        WinSetFocus(HWND_DESKTOP, firstFocus);
    }
    return handle;
}
