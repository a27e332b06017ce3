/*
 * Turns the ids and window names of scenario commands into window handles, and handles back into
 * the words of failure messages. Nothing is kept between calls: the lookups take new snapshots, so
 * an answer holds only for the moment it was asked. The main window is the root from which the
 * notebook, its top page and the test for an open dialog are worked out. A control search first
 * settles which window the id refers to, then walks that window's descendants.
 */
#include "tests/scenario_runner/window_lookup.h"

#include "platform/windows/window_view.h"

namespace scenario {

namespace {

using tollvane::ControlKind;
using tollvane::SnapshotWindow;
using tollvane::WindowKind;
using tollvane::WindowSnapshot;

constexpr ULONG kMainWindowTemplate = 1;

// The control with `id` among the descendants of `dialog`, not looking into the dialogs that lie
// inside it (the notebook's pages are windows of their own).
HWND FindInDialog(HWND dialog, long id) {
    // The walk is depth first and returns the first match, so if two controls share an id, the one
    // met earlier wins. `dialog` itself is never compared with `id`.
    const WindowSnapshot window = SnapshotWindow(dialog);
    for (HWND child : window.children) {
        const WindowSnapshot c = SnapshotWindow(child);
        // This comes before the id test, so a nested dialog is neither entered nor returned, even
        // when its own id matches.
        if (c.kind == WindowKind::Dialog) {
            continue;
        }
        if (c.id == id) {
            return child;
        }
        if (HWND inner = FindInDialog(child, id); inner != NULLHANDLE) {
            return inner;
        }
    }
    return NULLHANDLE;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            return "static text";
        case ControlKind::GroupBox:
            return "group box";
        case ControlKind::Icon:
            return "icon";
        case ControlKind::EntryField:
            return "entry field";
        case ControlKind::PushButton:
            return "push button";
        case ControlKind::CheckBox:
            return "check box";
        case ControlKind::RadioButton:
            return "radio button";
        case ControlKind::ComboBox:
            return "combo box";
        case ControlKind::ListBox:
            return "list box";
        case ControlKind::Notebook:
            return "notebook";
    }
    // Reached only by a value that matches no case. With no default label, a compiler that checks
    // switches can point out a newly added kind.
    return "control";
}

// The dialog that a control belongs to.
HWND DialogOf(HWND control) {
    // The climb starts at the parent, so a dialog passed in yields the dialog around it, not
    // itself.
    HWND window = SnapshotWindow(control).parent;
    while (window != NULLHANDLE) {
        const WindowSnapshot w = SnapshotWindow(window);
        if (w.handle == NULLHANDLE) {
            return NULLHANDLE;
        }
        if (w.kind == WindowKind::Dialog) {
            return window;
        }
        window = w.parent;
    }
    return NULLHANDLE;
}

}  // namespace

HWND MainWindow() {
    for (HWND dialog : tollvane::TopLevelDialogs()) {
        if (SnapshotWindow(dialog).templateId == kMainWindowTemplate) {
            return dialog;
        }
    }
    return NULLHANDLE;
}

HWND Notebook() {
    const HWND main = MainWindow();
    if (main == NULLHANDLE) {
        return NULLHANDLE;
    }
    for (HWND child : SnapshotWindow(main).children) {
        const WindowSnapshot c = SnapshotWindow(child);
        if (c.kind == WindowKind::Control && c.control == ControlKind::Notebook) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND TopPage() {
    const WindowSnapshot notebook = SnapshotWindow(Notebook());
    for (const tollvane::NotebookPageView& page : notebook.pages) {
        if (page.pageId == notebook.topPage) {
            // A page can be listed while its window does not exist; FindControl then goes straight
            // on to the main window.
            return tollvane::WindowExists(page.pageWindow) ? page.pageWindow : NULLHANDLE;
        }
    }
    return NULLHANDLE;
}

HWND OpenDialog() {
    const HWND modal = tollvane::ActiveModalDialog();
    // The main window can itself be the active modal dialog; that counts as no dialog being open,
    // otherwise its own controls would be reported as blocked.
    return modal == MainWindow() ? NULLHANDLE : modal;
}

HWND FindControl(const ControlRef& ref, std::string* error) {
    const HWND main = MainWindow();
    const HWND dialog = OpenDialog();
    const std::string id = std::to_string(ref.id);
    // A missing main window matters only when the search could end there; an id on an open dialog
    // is found without it. `error` is written only on failure and must not be null.
    if (ref.main || dialog == NULLHANDLE) {
        if (main == NULLHANDLE) {
            *error = "the main window is not open";
            return NULLHANDLE;
        }
    }
    if (ref.main) {
        if (dialog != NULLHANDLE) {
            *error =
                "the main window cannot be reached while " + DescribeDialog(dialog) + " is open";
            return NULLHANDLE;
        }
        const HWND control = FindInDialog(main, ref.id);
        if (control == NULLHANDLE) {
            *error = "the main window has no control " + id;
        }
        return control;
    }
    if (dialog != NULLHANDLE) {
        const HWND control = FindInDialog(dialog, ref.id);
        if (control == NULLHANDLE) {
            *error = DescribeDialog(dialog) + " has no control " + id;
        }
        return control;
    }
    const HWND page = TopPage();
    if (page != NULLHANDLE) {
        // The page goes first, so its control hides one with the same id on the main window. A
        // miss here is not yet an error.
        if (HWND control = FindInDialog(page, ref.id); control != NULLHANDLE) {
            return control;
        }
    }
    // FindInDialog stays out of nested dialogs, so this covers the main window's own controls and
    // does not search other pages.
    const HWND control = FindInDialog(main, ref.id);
    if (control == NULLHANDLE) {
        *error = page != NULLHANDLE
                     ? "neither " + DescribeDialog(page) + " nor the main window has control " + id
                     : "the main window has no control " + id;
    }
    return control;
}

std::string DescribeDialog(HWND dialog) {
    const WindowSnapshot w = SnapshotWindow(dialog);
    if (w.handle == NULLHANDLE) {
        return "a window that no longer exists";
    }
    if (dialog == MainWindow()) {
        return "the main window";
    }
    for (const tollvane::NotebookPageView& page : SnapshotWindow(Notebook()).pages) {
        if (page.pageWindow == dialog) {
            return "page " + Quoted(page.tabText);
        }
    }
    // A dialog that is neither the main window nor a page is named by its template number, not its
    // window id.
    return "dialog " + std::to_string(w.templateId);
}

std::string DescribeControl(HWND control) {
    const WindowSnapshot w = SnapshotWindow(control);
    if (w.handle == NULLHANDLE) {
        return "a control that no longer exists";
    }
    // DialogOf stops at the nearest dialog, so a control on a notebook page is named after the
    // page, not the main window.
    return "control " + std::to_string(w.id) + " of " + DescribeDialog(DialogOf(control));
}

std::string DescribeWindow(HWND window) {
    if (window == NULLHANDLE) {
        return "no window";
    }
    return SnapshotWindow(window).kind == WindowKind::Dialog ? DescribeDialog(window)
                                                             : DescribeControl(window);
}

std::string WhyNotActionable(HWND control) {
    const WindowSnapshot w = SnapshotWindow(control);
    if (w.handle == NULLHANDLE) {
        return "it no longer exists";
    }
    const std::string kind = KindName(w.control);
    // True only when the first letter is a vowel: "icon" finds one at 0 and gets "an", "push
    // button" finds its first at 1 and gets "a".
    const bool vowel = kind.find_first_of("aeiou") == 0;
    std::string state = (vowel ? "it is an " : "it is a ") + kind;
    // The kind is given even for an enabled, visible control, as it may be the whole reason. A
    // disabled, hidden entry field reads "it is an entry field, disabled, hidden".
    if (!w.enabled) {
        state += ", disabled";
    }
    if (!w.visible) {
        state += ", hidden";
    }
    return state;
}

std::string TabTexts() {
    std::string tabs;
    for (const tollvane::NotebookPageView& page : SnapshotWindow(Notebook()).pages) {
        if (!tabs.empty()) {
            tabs += "|";
        }
        tabs += page.tabText;
    }
    return tabs;
}

}  // namespace scenario
