#include "platform/qt/mnemonic_keys.h"

#include <optional>
#include <vector>

#include <QKeyEvent>
#include <QWidget>

#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

bool IsLabel(const WindowSnapshot& control) {
    return control.control == ControlKind::Static || control.control == ControlKind::GroupBox;
}

bool HasMnemonic(const WindowSnapshot& control) {
    switch (control.control) {
        case ControlKind::Static:
        case ControlKind::GroupBox:
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return true;
        default:
            // An entry field's or a list's text is the user's data, never a label.
            return false;
    }
}

bool TakesFocus(const WindowSnapshot& control) {
    return control.kind == WindowKind::Control && !IsLabel(control) &&
           control.control != ControlKind::Icon && control.visible && control.enabled;
}

// The controls of `window` itself (not of the pages inside it) that mark `letter`, in the order
// of its template.
std::vector<HWND> MarkedControls(const WindowSnapshot& window, QChar letter) {
    std::vector<HWND> marked;
    for (const HWND child : window.children) {
        const WindowSnapshot control = SnapshotWindow(child);
        if (control.kind != WindowKind::Control || !control.visible || !HasMnemonic(control)) {
            continue;
        }
        if (!IsLabel(control) && !control.enabled) {
            continue;
        }
        if (MnemonicLetter(control.text) == letter) {
            marked.push_back(child);
        }
    }
    return marked;
}

// The control that follows `label` in its dialog and can take the focus.
HWND ControlAfter(HWND label) {
    const WindowSnapshot dialog = SnapshotWindow(SnapshotWindow(label).parent);
    bool after = false;
    for (const HWND child : dialog.children) {
        if (child == label) {
            after = true;
        } else if (after && TakesFocus(SnapshotWindow(child))) {
            return child;
        }
    }
    return NULLHANDLE;
}

// The letter of Alt and a key, in upper case; nullopt for other keys.
std::optional<QChar> AltLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & Qt::AltModifier) == 0 ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0) {
        return std::nullopt;
    }
    const int code = key.key();
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9)) {
        return QChar(code);
    }
    if (!key.text().isEmpty() && key.text().at(0).isLetterOrNumber()) {
        return key.text().at(0).toUpper();
    }
    return std::nullopt;
}

}  // namespace

HWND MnemonicTarget(HWND dialog, QChar letter) {
    const std::vector<HWND> targets = MnemonicTargets(dialog, letter);
    return targets.empty() ? NULLHANDLE : targets.front();
}

std::vector<HWND> MnemonicTargets(HWND dialog, QChar letter) {
    const WindowSnapshot window = SnapshotWindow(dialog);
    for (const HWND child : window.children) {
        const WindowSnapshot control = SnapshotWindow(child);
        if (control.kind != WindowKind::Control || control.control != ControlKind::Notebook ||
            !control.visible) {
            continue;
        }
        for (const NotebookPageView& page : control.pages) {
            if (page.pageId == control.topPage && page.pageWindow != NULLHANDLE) {
                const WindowSnapshot onTop = SnapshotWindow(page.pageWindow);
                if (onTop.visible) {
                    if (std::vector<HWND> found = MarkedControls(onTop, letter); !found.empty()) {
                        return found;
                    }
                }
            }
        }
    }
    return MarkedControls(window, letter);
}

HWND MnemonicFocus(HWND control) {
    return IsLabel(SnapshotWindow(control)) ? ControlAfter(control) : control;
}

bool PressMnemonic(HWND control) {
    const WindowSnapshot target = SnapshotWindow(control);
    if (IsLabel(target)) {
        const HWND next = ControlAfter(control);
        return next != NULLHANDLE && UserFocus(next);
    }
    return UserClick(control);
}

bool MnemonicKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    auto* dialog = dynamic_cast<QtDialogWindow*>(widget->window());
    if (dialog == nullptr || !dialog->IsTopLevel()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<QChar> letter = AltLetter(*key);
    if (!letter) {
        return false;
    }
    const std::vector<HWND> targets = MnemonicTargets(dialog->Handle(), *letter);
    if (targets.empty()) {
        return false;
    }
    // The override keeps the desktop's own shortcuts out; the press that follows acts.
    key->accept();
    if (!press) {
        return true;
    }
    if (targets.size() == 1) {
        const HWND target = targets.front();
        host_.UserAction([target] { PressMnemonic(target); });
        return true;
    }
    // A letter that several controls mark acts on none of them: each press moves the focus to
    // the next of them, after the one that has it, so that every one can be reached.
    const HWND focus = FocusWindow();
    std::size_t next = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (MnemonicFocus(targets[i]) == focus) {
            next = (i + 1) % targets.size();
            break;
        }
    }
    const HWND destination = MnemonicFocus(targets[next]);
    if (destination != NULLHANDLE) {
        host_.UserAction([destination] { UserFocus(destination); });
    }
    return true;
}

}  // namespace tollvane
