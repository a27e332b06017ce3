#include "platform/qt/qt_dialog_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/qt_status_line.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

QtDialogWindow::QtDialogWindow(HWND handle, ControlHost& host, QWidget* parent, bool topLevel,
                               int titleBand)
    : QWidget(parent), WindowViewWidget(handle, host), topLevel_(topLevel), titleBand_(titleBand) {
    if (!topLevel_) {
        return;
    }
    const WindowSnapshot window = SnapshotWindow(handle);
    Qt::WindowFlags flags = (parent != nullptr ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if ((window.style & FCF_TITLEBAR) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((window.style & FCF_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((window.style & FCF_MINBUTTON) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((window.style & FCF_MAXBUTTON) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose, false);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    horizontal_->hide();
    vertical_->hide();
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { PlaceAllControls(); });
    }
}

namespace {

// What the desktop's frame adds around a window that is not shown yet, so that its first size
// leaves the title bar and the borders on the screen too.
constexpr int kFrameWidthGuess = 8;
constexpr int kFrameHeightGuess = 32;

// In a sized dialog without a notebook, the lists take the room beyond the template: they share
// the extra height by their own heights and take the whole extra width; every control moves up
// by what the lists below it grew, and a text as wide as the widest list (its heading) widens
// with them. The buttons along the bottom keep their places.
struct ListGrowth {
    int up = 0;  // pixels the control moves up
    int taller = 0;
    int wider = 0;
};

ListGrowth ListGrowthOf(const WindowSnapshot& control, const std::vector<WindowSnapshot>& siblings,
                        QSize extra) {
    const auto isList = [](const WindowSnapshot& c) { return c.control == ControlKind::ListBox; };
    long long listHeights = 0;
    LONG widestRight = 0;
    for (const WindowSnapshot& sibling : siblings) {
        if (isList(sibling)) {
            listHeights += sibling.cy;
            widestRight = std::max(widestRight, sibling.x + sibling.cx);
        }
    }
    ListGrowth growth;
    if (listHeights <= 0) {
        return growth;
    }
    for (const WindowSnapshot& sibling : siblings) {
        if (!isList(sibling)) {
            continue;
        }
        const int share = static_cast<int>(extra.height() * sibling.cy / listHeights);
        if (sibling.handle == control.handle) {
            growth.taller = share;
        } else if (sibling.y + sibling.cy <= control.y) {
            growth.up += share;
        }
    }
    if (isList(control) ||
        (control.control == ControlKind::Static && control.x + control.cx >= widestRight)) {
        growth.wider = extra.width();
    }
    return growth;
}

}  // namespace

void QtDialogWindow::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text && topLevel_) {
        setWindowTitle(FromCp850(window.text));
    } else if (change == WindowChange::Position) {
        if (topLevel_) {
            PlaceOnScreen(window);
        } else {
            templateSize_ = QSize(window.cx, window.cy);
            PlaceAllControls();
        }
    }
}

QSize QtDialogWindow::TemplateClient() const {
    return QSize(templateSize_.width(), std::max(1, templateSize_.height() - titleBand_));
}

int QtDialogWindow::StatusHeight() const {
    return statusLine_ != nullptr ? statusLine_->sizeHint().height() : 0;
}

QSize QtDialogWindow::ContentSize() const {
    const QSize client = TemplateClient();
    return QSize(client.width(), client.height() + StatusHeight());
}

// The room that the screen leaves for the window's client area.
static QSize ScreenRoom(const QWidget& window) {
    const QScreen* on = window.screen();
    const QRect room = on != nullptr ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize frame = window.frameGeometry().size() - window.size();
    if (!window.isVisible() || frame.height() <= 0) {
        frame = QSize(kFrameWidthGuess, kFrameHeightGuess);
    }
    return QSize(std::max(1, room.width() - frame.width()),
                 std::max(1, room.height() - frame.height()));
}

void QtDialogWindow::PlaceOnScreen(const WindowSnapshot& window) {
    templateSize_ = QSize(window.cx, window.cy);
    sizable_ = (window.style & FCF_SIZEBORDER) != 0;
    UpdateSizing();
    const QSize room = ScreenRoom(*this);
    const QSize content = ContentSize();
    resize(sizable_ ? content.boundedTo(room) : content);
    const QScreen* on = screen();
    const QRect desktop = on != nullptr ? on->geometry() : QRect(0, 0, 1024, 768);
    const QRect available = on != nullptr ? on->availableGeometry() : desktop;
    // (x, y) is the frame's lower left corner, from the screen's lower left corner; the title
    // bar stays within the screen's room, where the user can take hold of it.
    const int x = desktop.left() + window.x;
    const int y = desktop.top() + desktop.height() - window.y - window.cy;
    const QSize frame = size() + QSize(kFrameWidthGuess, kFrameHeightGuess);
    move(std::clamp(x, available.left(),
                    std::max(available.left(), available.right() - frame.width())),
         std::clamp(y, available.top(),
                    std::max(available.top(), available.bottom() - frame.height())));
    PlaceAllControls();
}

void QtDialogWindow::UpdateSizing() {
    if (!topLevel_) {
        return;
    }
    const QSize content = ContentSize();
    if (sizable_) {
        // A window that can be sized may grow; it shrinks to no less than its contents, or than
        // the screen's room where that is smaller (its contents then scroll). Contents that grow
        // once the window has its size (a longer status line) never make it grow: they scroll.
        QSize least = content.boundedTo(ScreenRoom(*this));
        if (sizeKept_) {
            least = least.boundedTo(size());
        }
        setMinimumSize(least);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(content);
    }
}

void QtDialogWindow::ShowStatusLine(const std::vector<StatusPartView>& parts) {
    if (!topLevel_) {
        return;
    }
    if (statusLine_ == nullptr) {
        statusLine_ = new QtStatusLine(Handle(), Host(), this);
    }
    statusLine_->ShowParts(parts);
    statusLine_->show();
    FitStatusLine();
}

void QtDialogWindow::FitStatusLine() {
    if (statusLine_ == nullptr) {
        return;
    }
    // Measured with the fonts that the line shows in, which it has once it is polished.
    statusLine_->ensurePolished();
    for (QWidget* child : statusLine_->findChildren<QWidget*>()) {
        child->ensurePolished();
        if (child->layout() != nullptr) {
            child->layout()->invalidate();
        }
    }
    statusLine_->layout()->invalidate();
    statusLine_->layout()->activate();
    const int grown = StatusHeight() - fittedStatusHeight_;
    if (grown == 0) {
        return;
    }
    fittedStatusHeight_ += grown;
    const int before = height();
    UpdateSizing();
    if (!sizeKept_) {
        // The window's first size: the line lies below the template's area, and the window
        // grows (or shrinks) with it.
        resize(width(), std::clamp(before + grown, minimumHeight(),
                                   std::max(minimumHeight(), ScreenRoom(*this).height())));
    }
    PlaceAllControls();
}

void QtDialogWindow::KeepSize(const QSize& size) {
    // The line is measured first, so that nothing it does later resizes the window.
    FitStatusLine();
    sizeKept_ = true;
    UpdateSizing();
    resize(size.expandedTo(minimumSize()).boundedTo(ScreenRoom(*this)));
}

void QtDialogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitStatusLine();
    // From now on the window's size is the user's: the program's changes (a status line that
    // gains a row) take their room inside it.
    sizeKept_ = true;
}

int QtDialogWindow::BarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QSize QtDialogWindow::ControlRoom() const {
    const QSize client = TemplateClient();
    int w = width();
    int h = height() - StatusHeight();
    if (!topLevel_ || horizontal_ == nullptr) {
        return QSize(w, h);
    }
    const int bar = BarExtent();
    if (book_ != nullptr) {
        // The notebook takes the room that the height lacks, and its scroll bar lies beside
        // it: only the width can need a scroll bar of the window's own.
        if (w < client.width()) {
            h -= bar;
        }
        return QSize(std::max(1, w), std::max(1, h));
    }
    bool across = w < client.width();
    bool down = h < client.height();
    // A scroll bar takes room from the other direction, which may then need one too.
    if (across) {
        h -= bar;
    }
    if (down) {
        w -= bar;
    }
    if (!across && w < client.width()) {
        h -= bar;
    }
    if (!down && h < client.height()) {
        w -= bar;
    }
    return QSize(std::max(1, w), std::max(1, h));
}

QPoint QtDialogWindow::TemplateOrigin() const {
    if (topLevel_) {
        const QSize client = TemplateClient();
        const QSize room = ControlRoom();
        const int x = room.width() < client.width() ? -horizontal_->value() : 0;
        // With a notebook the controls keep their distance from the bottom however low the
        // window is; without one the whole template scrolls, from its top down.
        const int y = book_ == nullptr && room.height() < client.height()
                          ? client.height() - vertical_->value()
                          : room.height();
        return QPoint(x, y);
    }
    const int left = std::max(0, (width() - templateSize_.width()) / 2);
    const int top = std::max(0, (height() - templateSize_.height()) / 2);
    return QPoint(left, top + templateSize_.height());
}

QWidget* QtDialogWindow::ControlParent(const WindowSnapshot& control) {
    if (!topLevel_ || control.control != ControlKind::Notebook || book_ != nullptr) {
        return this;
    }
    // The notebook lies in a view of its own, which shows the part of it that the window has
    // room for; the buttons around it stay where they are.
    book_ = new QWidget(this);
    book_->setFocusPolicy(Qt::NoFocus);
    book_->show();
    bookHeight_ = control.cy;
    return book_;
}

bool QtDialogWindow::IsOwnControl(const QWidget& control) const {
    return control.parentWidget() == this || (book_ != nullptr && control.parentWidget() == book_);
}

QRect QtDialogWindow::BookView(const QRect& templateRect) const {
    const QSize client = TemplateClient();
    const QSize room = ControlRoom();
    QRect view = templateRect;
    // The notebook takes the room that the window has beyond its template, and gives up what it
    // lacks, down to a third of its own height; the controls below it (the buttons) keep their
    // places along the bottom.
    const int least = std::min(templateRect.height(), std::max(1, bookHeight_ / 3));
    view.setTop(
        std::min(view.bottom() + 1 - least, view.top() - (room.height() - client.height())));
    view.setWidth(view.width() + std::max(0, room.width() - client.width()));
    if (view.height() < templateRect.height()) {
        view.setWidth(std::max(1, view.width() - BarExtent()));
    }
    return view;
}

void QtDialogWindow::PlaceControl(QWidget& control, const WindowSnapshot& window) const {
    const QPoint origin = TemplateOrigin();
    QRect rect(origin.x() + window.x, origin.y() - window.y - window.cy, window.cx, window.cy);
    if (book_ != nullptr && control.parentWidget() == book_) {
        const QRect view = BookView(rect);
        book_->setGeometry(view);
        // Scrolled down, the notebook moves up in its view.
        const int scrolled = view.height() < rect.height() ? vertical_->value() : 0;
        control.setGeometry(0, -scrolled, view.width(), std::max(view.height(), rect.height()));
        return;
    }
    if (topLevel_ && book_ == nullptr) {
        const QSize client = TemplateClient();
        const QSize room = ControlRoom();
        const QSize extra(std::max(0, room.width() - client.width()),
                          std::max(0, room.height() - client.height()));
        if (extra.width() > 0 || extra.height() > 0) {
            std::vector<WindowSnapshot> siblings;
            for (const HWND child : SnapshotWindow(Handle()).children) {
                siblings.push_back(SnapshotWindow(child));
            }
            const ListGrowth growth = ListGrowthOf(window, siblings, extra);
            rect.translate(0, -growth.up);
            rect.setTop(rect.top() - growth.taller);
            rect.setWidth(rect.width() + growth.wider);
        }
    }
    // A field whose template rectangle is lower than its text needs grows around its middle.
    if (const auto* view = dynamic_cast<const WindowViewWidget*>(&control)) {
        const int least = view->LeastHeight();
        if (least > rect.height()) {
            rect.adjust(0, -(least - rect.height()) / 2, 0, 0);
            rect.setHeight(least);
        }
    }
    control.setGeometry(rect);
}

void QtDialogWindow::PlaceScrollBars() {
    const QSize client = TemplateClient();
    const QSize room = ControlRoom();
    const int bar = BarExtent();
    const bool across = room.width() < client.width();
    // Arrows and the wheel move by a line of the window's text, a page by what shows.
    const int line = fontMetrics().lineSpacing();
    QRect downBar(room.width(), 0, bar, room.height());
    int downRange = room.height() < client.height() ? client.height() - room.height() : 0;
    int downPage = room.height();
    if (book_ != nullptr) {
        const QPoint origin = TemplateOrigin();
        const HWND notebook = BookHandle();
        const WindowSnapshot book = SnapshotWindow(notebook);
        const QRect rect(origin.x() + book.x, origin.y() - book.y - book.cy, book.cx, book.cy);
        const QRect view = BookView(rect);
        downRange = std::max(0, rect.height() - view.height());
        downPage = view.height();
        downBar = QRect(view.right() + 1, view.top(), bar, view.height());
    }
    {
        const QSignalBlocker quietAcross(horizontal_);
        const QSignalBlocker quietDown(vertical_);
        horizontal_->setRange(0, across ? client.width() - room.width() : 0);
        horizontal_->setPageStep(room.width());
        horizontal_->setSingleStep(line);
        vertical_->setRange(0, downRange);
        vertical_->setPageStep(downPage);
        vertical_->setSingleStep(line);
    }
    horizontal_->setGeometry(0, room.height(), room.width(), bar);
    vertical_->setGeometry(downBar);
    horizontal_->setVisible(across);
    vertical_->setVisible(downRange > 0);
}

HWND QtDialogWindow::BookHandle() const {
    for (const HWND child : SnapshotWindow(Handle()).children) {
        const QWidget* control = Host().ShownWidget(child);
        if (control != nullptr && control->parentWidget() == book_) {
            return child;
        }
    }
    return NULLHANDLE;
}

void QtDialogWindow::PlaceAllControls() {
    if (topLevel_ && horizontal_ != nullptr) {
        PlaceScrollBars();
    }
    for (const HWND child : SnapshotWindow(Handle()).children) {
        QWidget* control = Host().ShownWidget(child);
        if (control != nullptr && IsOwnControl(*control)) {
            PlaceControl(*control, SnapshotWindow(child));
        }
    }
    if (horizontal_ != nullptr) {
        horizontal_->raise();
        vertical_->raise();
    }
    if (statusLine_ != nullptr) {
        const int line = StatusHeight();
        statusLine_->setGeometry(0, height() - line, width(), line);
        statusLine_->raise();
    }
}

void QtDialogWindow::wheelEvent(QWheelEvent* event) {
    // The wheel anywhere in the window scrolls what does not fit, by lines; a page passes it on
    // to the window it lies in.
    QScrollBar* bar = nullptr;
    if (vertical_ != nullptr && vertical_->isVisible()) {
        bar = vertical_;
    } else if (horizontal_ != nullptr && horizontal_->isVisible()) {
        bar = horizontal_;
    }
    if (bar == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
    QApplication::sendEvent(bar, event);
}

void QtDialogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceAllControls();
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const HWND dialog = Handle();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                Host().UserAction([dialog] { UserPressEnter(dialog); });
                return;
            }
            break;
        case Qt::Key_Escape:
            Host().UserAction([dialog] { UserPressEscape(dialog); });
            return;
        case Qt::Key_F1:
            // A page passes F1 on to the window it lies in, whose Help button asks the page on
            // top for its help. The focus stays where the user left it.
            if (topLevel_) {
                Host().UserAction([dialog] { UserAskHelp(dialog); });
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    // The program decides whether the window closes; it hides the window when it has ended.
    event->ignore();
    if (topLevel_) {
        const HWND dialog = Handle();
        Host().UserAction([dialog] { UserClose(dialog); });
    }
}

}  // namespace tollvane
