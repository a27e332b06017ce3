#include "platform/qt/qt_display.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include "platform/base/host_drives.h"
#include "platform/pm.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/accessible_widgets.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/focus_order.h"
#include "platform/qt/pm_colours.h"
#include "platform/qt/pm_font.h"
#include "platform/qt/program_icon.h"
#include "platform/qt/qt_buttons.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_entry_field.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_lists.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_notebook.h"
#include "platform/qt/qt_statics.h"
#include "platform/qt/screenshot_hook.h"
#include "platform/qt/window_geometry.h"
#include "platform/qt/window_stacking.h"
#include "platform/status_line.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

// The dialog units at the top of a template that Presentation Manager's title bar covers.
constexpr double kTitleBarUnits = 12.0;

bool IsOpen(HWND dialog) {
    return WindowExists(dialog) && !IsDialogDismissed(dialog);
}

bool TakesNoFocus(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::GroupBox ||
           kind == ControlKind::Icon;
}

bool IsLabel(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::GroupBox;
}

// Counts the display's own changes, so that the widgets do not report them as the user's.
class ShowingScope {
  public:
    explicit ShowingScope(int& counter) : counter_(counter) { ++counter_; }
    ~ShowingScope() { --counter_; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

  private:
    int& counter_;
};

}  // namespace

QtDisplay::QtDisplay() {
    // The program ends when its main window's dialog ends, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon_);
    InstallAccessibleWidgets();
    qApp->installEventFilter(&mnemonicKeys_);
    QObject::connect(qApp, &QApplication::focusChanged, &context_, [this](QWidget*, QWidget* now) {
        if (ShowingChange() || now == nullptr) {
            return;
        }
        const HWND window = HandleFor(now);
        // A widget of the display's own in a window (the status line's button) is none of the
        // program's windows: the window itself taking the focus instead would leave the user
        // on a stop that shows nothing.
        if (window == NULLHANDLE || window == FocusWindow() ||
            (ShownWidget(window) != now && SnapshotWindow(window).kind == WindowKind::Dialog)) {
            return;
        }
        UserAction([window] { UserFocus(window); });
    });
}

QtDisplay::~QtDisplay() {
    qApp->removeEventFilter(&mnemonicKeys_);
    helpWindow_.reset();
    // The windows that are left go with the display; a top-level widget takes its children.
    std::vector<QPointer<QWidget>> topLevel;
    for (const auto& [handle, shown] : shown_) {
        if (shown.widget != nullptr && shown.widget->parentWidget() == nullptr) {
            topLevel.push_back(shown.widget);
        }
    }
    shown_.clear();
    handles_.clear();
    for (const QPointer<QWidget>& widget : topLevel) {
        delete widget.data();
    }
}

QWidget* QtDisplay::ShownWidget(HWND window) const {
    const auto found = shown_.find(window);
    return found != shown_.end() ? found->second.widget.data() : nullptr;
}

QWidget* QtDisplay::WidgetFor(HWND window) {
    if (QWidget* shown = ShownWidget(window)) {
        return shown;
    }
    const HWND page = WaitingPageOf(window);
    if (page == NULLHANDLE) {
        return nullptr;
    }
    MakePage(page);
    return ShownWidget(window);
}

QWidget* QtDisplay::WindowOf(HWND window) const {
    for (HWND at = window; at != NULLHANDLE && at != HWND_DESKTOP;) {
        if (QWidget* shown = ShownWidget(at)) {
            return shown->window();
        }
        if (WaitingPageOf(at) == NULLHANDLE) {
            return nullptr;
        }
        at = SnapshotWindow(at).parent;
    }
    return nullptr;
}

QtDialogWindow* QtDisplay::DialogWidget(HWND dialog) const {
    return dynamic_cast<QtDialogWindow*>(ShownWidget(dialog));
}

HWND QtDisplay::HandleFor(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const auto found = handles_.find(w);
        if (found != handles_.end()) {
            return found->second;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return NULLHANDLE;
}

void QtDisplay::Register(HWND handle, QWidget* widget, WindowViewWidget* view) {
    shown_[handle] = Shown{widget, view};
    handles_[widget] = handle;
}

void QtDisplay::UserAction(const std::function<void()>& action) {
    if (ShowingChange()) {
        return;
    }
    action();
    EndFinishedLoops();
}

void QtDisplay::EndFinishedLoops() {
    for (ModalFrame* frame : modalFrames_) {
        if (!frame->endedByDisplay && !IsOpen(frame->dialog)) {
            frame->endedByDisplay = true;
            frame->loop->quit();
        }
    }
}

void QtDisplay::WindowCreated(HWND window) {
    const WindowSnapshot snapshot = SnapshotWindow(window);
    if (snapshot.handle == NULLHANDLE || ShownWidget(window) != nullptr) {
        return;
    }
    if (Waits(snapshot)) {
        if (snapshot.kind == WindowKind::Dialog) {
            waitingPages_.insert(window);
        }
        return;
    }
    const ShowingScope showing(showing_);
    if (snapshot.kind == WindowKind::Dialog) {
        CreateDialogWidget(snapshot);
    } else if (snapshot.kind == WindowKind::Control) {
        CreateControlWidget(snapshot);
    }
}

bool QtDisplay::Waits(const WindowSnapshot& window) const {
    if (window.parent == HWND_DESKTOP || window.parent == NULLHANDLE) {
        return false;
    }
    // A notebook's page, and whatever lies on a page that waits.
    if (window.kind == WindowKind::Dialog &&
        dynamic_cast<QtNotebook*>(ShownWidget(window.parent)) != nullptr) {
        return true;
    }
    if (waitingPages_.contains(window.parent)) {
        return true;
    }
    // The page of a notebook that lies on a page that waits.
    if (window.kind == WindowKind::Dialog && !waitingPages_.empty()) {
        const WindowSnapshot parent = SnapshotWindow(window.parent);
        return parent.kind == WindowKind::Control && waitingPages_.contains(parent.parent);
    }
    return false;
}

HWND QtDisplay::WaitingPageOf(HWND window) const {
    if (waitingPages_.empty()) {
        return NULLHANDLE;
    }
    if (waitingPages_.contains(window)) {
        return window;
    }
    const WindowSnapshot snapshot = SnapshotWindow(window);
    if (snapshot.kind == WindowKind::Control && waitingPages_.contains(snapshot.parent)) {
        return snapshot.parent;
    }
    return NULLHANDLE;
}

void QtDisplay::MakePage(HWND page) {
    const WindowSnapshot window = SnapshotWindow(page);
    // What the page lies in comes first; it may wait itself, and making it may make this page
    // too (as the one on top of its notebook).
    QWidget* parent = window.handle != NULLHANDLE ? WidgetFor(window.parent) : nullptr;
    if (waitingPages_.erase(page) == 0 || parent == nullptr) {
        return;
    }
    const ShowingScope showing(showing_);
    CreateDialogWidget(window);
    if (ShownWidget(page) == nullptr) {
        return;
    }
    for (const HWND child : window.children) {
        const WindowSnapshot inside = SnapshotWindow(child);
        if (inside.kind == WindowKind::Control) {
            CreateControlWidget(inside);
        } else if (inside.kind == WindowKind::Dialog && waitingPages_.contains(child)) {
            // A dialog inside the page shows with it.
            MakePage(child);
        }
    }
    if (auto* notebook = dynamic_cast<QtNotebook*>(ShownWidget(window.parent))) {
        notebook->PlacePages();
    }
}

void QtDisplay::CreateDialogWidget(const WindowSnapshot& window) {
    QWidget* parentWidget = window.parent != HWND_DESKTOP ? ShownWidget(window.parent) : nullptr;
    const bool topLevel = parentWidget == nullptr;
    if (topLevel) {
        // A dialog owned by another window stays above it.
        parentWidget = WindowOf(window.owner);
    }
    const QFont font = DesktopFont(window.font);
    const int titleBand =
        topLevel && (window.style & FCF_TITLEBAR) != 0
            ? static_cast<int>(std::lround(kTitleBarUnits * DialogUnitsOf(font).y))
            : 0;
    auto* dialog = new QtDialogWindow(window.handle, *this, parentWidget, topLevel, titleBand);
    dialog->setFont(font);
    dialog->setFocusPolicy(Qt::NoFocus);
    Register(window.handle, dialog, dialog);
    dialog->setEnabled(window.enabled);
    dialog->ShowChange(window, WindowChange::Text);
    dialog->ShowChange(window, WindowChange::Position);
    if (topLevel) {
        dialog->hide();
        const HWND handle = window.handle;
        QTimer::singleShot(0, &context_, [this, handle] { ReleaseTopLevel(handle); });
        return;
    }
    if (dynamic_cast<QtNotebook*>(parentWidget) != nullptr) {
        // A page is laid on its notebook once its controls are made (MakePage).
        dialog->hide();
    } else if (QtDialogWindow* outer = DialogWidget(window.parent)) {
        outer->PlaceControl(*dialog, window);
        dialog->setVisible(window.visible);
    }
}

QWidget* QtDisplay::NewControlWidget(const WindowSnapshot& window, QWidget* parent) {
    const HWND h = window.handle;
    switch (window.control) {
        case ControlKind::Static:
            return new QtStaticText(h, *this, parent);
        case ControlKind::GroupBox:
            return new QtGroupBox(h, *this, parent);
        case ControlKind::Icon:
            return new QtIcon(h, *this, parent);
        case ControlKind::EntryField:
            return new QtEntryField(h, *this, parent);
        case ControlKind::PushButton:
            return new QtPushButton(h, *this, parent);
        case ControlKind::CheckBox:
            return new QtCheckBox(h, *this, parent);
        case ControlKind::RadioButton:
            return new QtRadioButton(h, *this, parent);
        case ControlKind::ComboBox:
            return new QtComboBox(h, *this, parent);
        case ControlKind::ListBox:
            return new QtListBox(h, *this, parent);
        case ControlKind::Notebook:
            return new QtNotebook(h, *this, parent);
    }
    return nullptr;
}

void QtDisplay::ShowInitialState(WindowViewWidget& view, const WindowSnapshot& window) {
    for (const WindowChange change :
         {WindowChange::Style, WindowChange::TextLimit, WindowChange::Text, WindowChange::Check,
          WindowChange::Items, WindowChange::Selection, WindowChange::Pages}) {
        view.ShowChange(window, change);
    }
}

void QtDisplay::CreateControlWidget(const WindowSnapshot& window) {
    QtDialogWindow* dialog = DialogWidget(window.parent);
    if (dialog == nullptr) {
        return;
    }
    QWidget* widget = NewControlWidget(window, dialog->ControlParent(window));
    auto* view = dynamic_cast<WindowViewWidget*>(widget);
    if (widget == nullptr || view == nullptr) {
        delete widget;
        return;
    }
    widget->setFont(DesktopFont(window.font));
    if (const std::optional<QColor> colour = ColourOfName(window.textColour, dialog->palette())) {
        // Only the text's colour is the control's own; the rest follows the palette.
        QPalette colours;
        colours.setColor(QPalette::WindowText, *colour);
        colours.setColor(QPalette::ButtonText, *colour);
        colours.setColor(QPalette::Text, *colour);
        widget->setPalette(colours);
    }
    if (TakesNoFocus(window.control)) {
        widget->setFocusPolicy(Qt::NoFocus);
    } else {
        widget->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    Register(window.handle, widget, view);
    ShowInitialState(*view, window);
    widget->setEnabled(window.enabled);
    dialog->PlaceControl(*widget, window);
    if (window.control == ControlKind::GroupBox) {
        // A frame lies behind the controls that it frames.
        widget->lower();
    }
    widget->setVisible(window.visible);
    LinkMnemonicsAndTabOrder(window, widget);
    DescribeForScreenReaders(window.handle, *widget);
}

void QtDisplay::DescribeForScreenReaders(HWND control, QWidget& widget) const {
    // A combo box's field and list are what the user works in: they carry its name too.
    std::vector<QWidget*> described = {&widget};
    if (auto* combo = dynamic_cast<QComboBox*>(&widget)) {
        described.push_back(combo->lineEdit());
        described.push_back(combo->view());
    }
    const QString label = LabelName(control);
    std::optional<QString> description;
    if (help_) {
        // A dialog's help panel has its template's number.
        const ULONG panel = SnapshotWindow(SnapshotWindow(control).parent).templateId;
        description = HelpDescription(*help_, panel, AccessibleNameOf(control));
    }
    for (QWidget* part : described) {
        if (part == nullptr) {
            continue;
        }
        if (!label.isEmpty()) {
            part->setAccessibleName(label);
        }
        if (description) {
            part->setAccessibleDescription(*description);
        }
    }
}

void QtDisplay::LinkMnemonicsAndTabOrder(const WindowSnapshot& control, QWidget* widget) {
    const HWND dialog = control.parent;
    if (IsLabel(control.control)) {
        if (control.text.find('~') != std::string::npos) {
            waitingForBuddy_[dialog].push_back(control.handle);
        }
        return;
    }
    if (TakesNoFocus(control.control)) {
        return;
    }
    // A label's mnemonic reaches the control that follows it.
    for (const HWND label : waitingForBuddy_[dialog]) {
        if (auto* text = dynamic_cast<QtStaticText*>(ShownWidget(label))) {
            text->SetBuddy(widget);
        } else if (auto* group = dynamic_cast<QtGroupBox*>(ShownWidget(label))) {
            group->SetBuddy(widget);
        }
    }
    waitingForBuddy_.erase(dialog);

    // On a notebook page the tab key goes from the notebook through the page's controls, in the
    // order of its template; the pages' controls come into being after the window's own.
    const QtDialogWindow* page = DialogWidget(dialog);
    auto* notebook = page != nullptr ? dynamic_cast<QtNotebook*>(page->parentWidget()) : nullptr;
    if (notebook == nullptr) {
        return;
    }
    QPointer<QWidget>& last = lastInTabOrder_[dialog];
    QWidget::setTabOrder(last != nullptr ? last.data() : notebook, widget);
    last = widget;
}

// A dialog that another window owns (Insert comments, Add Path) comes up centred over
// that window, kept on its screen, rather than at its template's place on the screen, which on
// a large desktop would be far from where the user works.
void QtDisplay::CentreOverOwner(QtDialogWindow& widget) {
    const QWidget* owner = widget.parentWidget();
    if (owner == nullptr || !owner->isVisible()) {
        return;
    }
    const QRect over = owner->frameGeometry();
    const QSize size = widget.frameGeometry().size();
    QRect placed(QPoint(over.left() + (over.width() - size.width()) / 2,
                        over.top() + (over.height() - size.height()) / 2),
                 size);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), room.left(),
                                   std::max(room.left(), room.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), room.top(),
                                  std::max(room.top(), room.bottom() - placed.height() + 1)));
    }
    widget.move(placed.topLeft());
}

// A sizable window of its own (the main window) comes back where the user left it, at the size
// it had, on the screen's room; the windows that another window owns are placed over their
// owner instead.
void QtDisplay::RestoreGeometry(QtDialogWindow& widget, const WindowSnapshot& window) {
    if ((window.style & FCF_SIZEBORDER) == 0 || widget.parentWidget() != nullptr) {
        return;
    }
    const std::optional<WindowPlace> stored = StoredWindowPlace(window.templateId);
    if (!stored) {
        return;
    }
    widget.KeepSize(stored->size);
    // The title bar stays where the user can take hold of it, on a screen smaller than the one
    // the window closed on too.
    QPoint at = stored->position;
    if (const QScreen* on = QGuiApplication::screenAt(at + QPoint(1, 1)); on != nullptr) {
        const QRect room = on->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - 60)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - 30)));
        widget.move(at);
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        widget.move(primary->availableGeometry().topLeft());
    }
    if (stored->maximised) {
        widget.setWindowState(widget.windowState() | Qt::WindowMaximized);
    }
}

void QtDisplay::RememberGeometry(QtDialogWindow& widget) {
    const WindowSnapshot window = SnapshotWindow(widget.Handle());
    if (!widget.IsTopLevel() || widget.parentWidget() != nullptr || !widget.isVisible() ||
        (window.style & FCF_SIZEBORDER) == 0) {
        return;
    }
    WindowPlace place;
    place.maximised = widget.isMaximized();
    // The frame's corner, also for a maximised window, whose place before is what comes back.
    const QPoint frameOffset = widget.geometry().topLeft() - widget.frameGeometry().topLeft();
    const QRect normal = place.maximised ? widget.normalGeometry() : widget.geometry();
    place.size = normal.size();
    place.position = normal.topLeft() - frameOffset;
    StoreWindowPlace(window.templateId, place);
}

void QtDisplay::EndTheProgram() {
    ending_ = true;
    // A box or the file dialog closes as its Escape closes it; its loop ends once this returns.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    // The program's dialogs close from the innermost out, each as its system menu's Close does,
    // the main window's last: its end starts the program's shutdown.
    const std::vector<ModalFrame*> frames = modalFrames_;
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        const HWND dialog = (*frame)->dialog;
        if (IsOpen(dialog)) {
            UserClose(dialog);
        }
        if (IsOpen(dialog)) {
            WinDismissDlg(dialog, DID_CANCEL);
        }
    }
    EndFinishedLoops();
}

void QtDisplay::StatusLineChanged(HWND frame) {
    if (QtDialogWindow* widget = DialogWidget(frame); widget != nullptr && widget->IsTopLevel()) {
        const ShowingScope showing(showing_);
        widget->ShowStatusLine(StatusLineOf(frame));
    }
}

void QtDisplay::ReleaseTopLevel(HWND dialog) {
    QtDialogWindow* widget = DialogWidget(dialog);
    if (widget == nullptr || !widget->IsTopLevel()) {
        return;
    }
    released_[dialog] = true;
    const WindowSnapshot window = SnapshotWindow(dialog);
    if (!window.visible || widget->isVisible()) {
        return;
    }
    const ShowingScope showing(showing_);
    if (widget->parentWidget() != nullptr && window.modal) {
        widget->setWindowModality(Qt::WindowModal);
    }
    widget->PlaceOnScreen(window);
    RestoreGeometry(*widget, window);
    widget->show();
    // Placed once shown, when its frame has its final size.
    CentreOverOwner(*widget);
    // Shown while a message box waits (one from the program's start, before its main window
    // first waited for the user), the window stays behind the box.
    BringToFront(*widget);
    const HWND focus = FocusWindow();
    if (focus != NULLHANDLE && WindowExists(focus)) {
        GiveFocus(focus);
    }
}

// The control with the focus was disabled (a page's Undo after the last change it takes back):
// the focus goes to the first stop of its dialog, not to wherever the desktop's focus chain
// leads (another page, or the main window's buttons). The window system hears of it once the
// program's change is shown.
void QtDisplay::KeepFocusIn(HWND dialog) {
    const HWND target = FirstTabStop(dialog, *this);
    if (target == NULLHANDLE) {
        return;
    }
    if (QWidget* widget = WidgetFor(target)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
    QTimer::singleShot(0, &context_, [this, target] {
        if (WindowExists(target) && FocusWindow() != target) {
            UserAction([target] { UserFocus(target); });
        }
    });
}

void QtDisplay::GiveFocus(HWND window) {
    QWidget* widget = WidgetFor(window);
    if (widget != nullptr && widget->isEnabled()) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void QtDisplay::ShowVisibility(HWND window, const WindowSnapshot& snapshot) {
    QWidget* widget = ShownWidget(window);
    if (widget == nullptr) {
        return;
    }
    if (auto* dialog = dynamic_cast<QtDialogWindow*>(widget)) {
        if (dialog->IsTopLevel()) {
            if (!snapshot.visible) {
                // A window that the program hides as it ends is where the user left it.
                RememberGeometry(*dialog);
                dialog->hide();
            } else if (released_[window]) {
                ReleaseTopLevel(window);
            }
            return;
        }
        if (auto* notebook = dynamic_cast<QtNotebook*>(dialog->parentWidget())) {
            notebook->PlacePages();
            return;
        }
    }
    widget->setVisible(snapshot.visible);
}

void QtDisplay::WindowChanged(HWND window, WindowChange change) {
    const auto found = shown_.find(window);
    if (found == shown_.end() || found->second.widget == nullptr) {
        ShowWaitingChange(window, change);
        return;
    }
    QWidget* widget = found->second.widget.data();
    WindowViewWidget* view = found->second.view;
    const WindowSnapshot snapshot = SnapshotWindow(window);
    if (snapshot.handle == NULLHANDLE) {
        return;
    }
    {
        const ShowingScope showing(showing_);
        switch (change) {
            case WindowChange::Enabled: {
                const QWidget* focus = QApplication::focusWidget();
                const bool hadFocus =
                    focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
                widget->setEnabled(snapshot.enabled);
                if (hadFocus && !snapshot.enabled) {
                    KeepFocusIn(snapshot.parent);
                }
                break;
            }
            case WindowChange::Visibility:
                ShowVisibility(window, snapshot);
                break;
            case WindowChange::Focus:
                GiveFocus(window);
                break;
            case WindowChange::Position:
                if (snapshot.kind == WindowKind::Control) {
                    if (QtDialogWindow* dialog = DialogWidget(snapshot.parent)) {
                        dialog->PlaceControl(*widget, snapshot);
                    }
                } else {
                    view->ShowChange(snapshot, change);
                }
                break;
            default:
                view->ShowChange(snapshot, change);
                break;
        }
    }
    if (change == WindowChange::Visibility) {
        EndFinishedLoops();
    }
}

void QtDisplay::ShowWaitingChange(HWND window, WindowChange change) {
    if (change == WindowChange::Focus) {
        // The control that takes the focus needs its widget now.
        if (WidgetFor(window) != nullptr) {
            const ShowingScope showing(showing_);
            GiveFocus(window);
        }
    } else if (change == WindowChange::Visibility && waitingPages_.contains(window)) {
        // A page shown again while it is on top comes into view.
        if (auto* notebook =
                dynamic_cast<QtNotebook*>(ShownWidget(SnapshotWindow(window).parent))) {
            const ShowingScope showing(showing_);
            notebook->PlacePages();
        }
    }
}

void QtDisplay::WindowDestroyed(HWND window) {
    const auto found = shown_.find(window);
    if (found != shown_.end()) {
        QPointer<QWidget> widget = found->second.widget;
        if (auto* dialog = dynamic_cast<QtDialogWindow*>(widget.data())) {
            RememberGeometry(*dialog);
        }
        shown_.erase(found);
        if (widget != nullptr) {
            handles_.erase(widget.data());
            const ShowingScope showing(showing_);
            widget->hide();
            // The widget may be the one whose signal is being handled now.
            widget->deleteLater();
        }
    }
    waitingPages_.erase(window);
    released_.erase(window);
    waitingForBuddy_.erase(window);
    lastInTabOrder_.erase(window);
    EndFinishedLoops();
}

void QtDisplay::RunModalLoop(HWND dialog) {
    if (ending_ && IsOpen(dialog)) {
        UserClose(dialog);
        if (IsOpen(dialog)) {
            WinDismissDlg(dialog, DID_CANCEL);
        }
    }
    if (!IsOpen(dialog)) {
        return;
    }
    ReleaseTopLevel(dialog);
    if (QWidget* widget = WidgetFor(dialog); widget != nullptr) {
        // A window that showed before (behind a message box) is the one the user works in now.
        if (widget->isVisible() && !widget->isActiveWindow()) {
            BringToFront(*widget);
        }
        if (!screenshotArranged_) {
            screenshotArranged_ = ScheduleScreenshot(dialog, *widget, *this);
        }
    }
    QEventLoop loop;
    ModalFrame frame{dialog, &loop, false};
    modalFrames_.push_back(&frame);
    while (IsOpen(dialog)) {
        loop.exec();
        if (!frame.endedByDisplay) {
            // The desktop asked the application to quit: the dialog closes as the user would
            // close it, and its loop ends either way.
            UserAction([dialog] { UserClose(dialog); });
            break;
        }
    }
    std::erase(modalFrames_, &frame);
}

QWidget* QtDisplay::OwnerWindow(HWND owner) const {
    // A window that is not showing (the main window while the program closes) holds no box:
    // the box then stands on its own in the middle of the screen.
    if (QWidget* window = WindowOf(owner); window != nullptr && window->isVisible()) {
        return window;
    }
    // A box owned by the desktop stands over the dialog that the user works in.
    for (auto frame = modalFrames_.rbegin(); frame != modalFrames_.rend(); ++frame) {
        if (QWidget* widget = ShownWidget((*frame)->dialog);
            widget != nullptr && widget->isVisible()) {
            return widget->window();
        }
    }
    return nullptr;
}

ULONG QtDisplay::ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                                ULONG style) {
    return ShowDetailedMessageBox(owner, text, title, std::string(), style);
}

ULONG QtDisplay::ShowDetailedMessageBox(HWND owner, const std::string& text,
                                        const std::string& title, const std::string& detail,
                                        ULONG style) {
    if (ending_) {
        return MessageBoxAnswer(QMessageBox::NoButton, style);
    }
    QWidget* parent = OwnerWindow(owner);
    QMessageBox box(parent);
    PrepareMessageBox(box, text, title, style);
    if (!detail.empty()) {
        box.setInformativeText(WrappableText(detail));
    }
    if (testHook_.messageBox) {
        return MessageBoxAnswer(testHook_.messageBox(box), style);
    }
    box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return MessageBoxAnswer(box.exec(), style);
}

std::optional<std::string> QtDisplay::ShowFileDialog(HWND owner, const std::string& title,
                                                     const std::string& initial, ULONG flags) {
    if (ending_) {
        return std::nullopt;
    }
    QWidget* parent = OwnerWindow(owner);
    QFileDialog dialog(parent);
    PrepareFileDialog(dialog, title, initial, flags);
    std::optional<QString> chosen;
    if (testHook_.fileDialog) {
        chosen = testHook_.fileDialog(dialog);
    } else {
        dialog.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
        }
    }
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return ChosenFileName(*chosen);
}

bool QtDisplay::OpenHelp(const std::string& libraryPath, const std::string& windowTitle) {
    // The window shows the library's panels: it goes with the library.
    helpWindow_.reset();
    help_.reset();
    const std::optional<std::string> hostPath = ResolveHostPath(libraryPath);
    if (!hostPath) {
        return false;
    }
    help_ = LoadHelpLibrary(*hostPath, nullptr);
    helpTitle_ = FromCp850(windowTitle);
    if (!help_) {
        return false;
    }
    // The controls shown already get what the help says of them.
    for (const auto& [handle, shown] : shown_) {
        if (shown.widget != nullptr && SnapshotWindow(handle).kind == WindowKind::Control) {
            DescribeForScreenReaders(handle, *shown.widget);
        }
    }
    return true;
}

bool QtDisplay::ShowHelpPanel(ULONG panel) {
    if (!help_) {
        return false;
    }
    const auto found = help_->find(panel);
    if (found == help_->end()) {
        return false;
    }
    if (helpWindow_ == nullptr) {
        helpWindow_ = std::make_unique<QtHelpWindow>(
            helpTitle_, [this](ULONG other) { ShowHelpPanel(other); }, &*help_);
    }
    helpWindow_->ShowPanel(panel, found->second);
    return true;
}

void QtDisplay::CloseHelp() {
    help_.reset();
    helpWindow_.reset();
}

void QtDisplay::AddSwitchEntry(HWND window, const std::string& title, ULONG iconResource) {
    QWidget* shown = WindowOf(window);
    if (shown == nullptr) {
        return;
    }
    shown->setWindowTitle(FromCp850(title));
    if (iconResource == kProgramIconResource) {
        shown->setWindowIcon(programIcon_);
    }
}

ScreenSize QtDisplay::QueryScreenSize(HWND window) {
    const QWidget* shown = WindowOf(window);
    const QScreen* screen = shown != nullptr ? shown->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return ScreenSize{};
    }
    const QRect geometry = screen->geometry();
    return ScreenSize{geometry.width(), geometry.height()};
}

void QtDisplay::DialogUnitScale(const std::string& font, double* xScale, double* yScale) {
    const DialogUnits units = DialogUnitsOf(DesktopFont(font));
    if (xScale != nullptr) {
        *xScale = units.x;
    }
    if (yScale != nullptr) {
        *yScale = units.y;
    }
}

}  // namespace tollvane
