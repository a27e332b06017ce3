#include "platform/qt/qt_notebook.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/focus_order.h"
#include "platform/qt/pm_colours.h"
#include "platform/qt/pm_font.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

namespace {

constexpr int kMargin = 4;          // around the whole book
constexpr int kBindingWidth = 22;   // the spiral binding's strip on the left
constexpr int kBackPageStep = 3;    // how far each back page shows beyond the one before
constexpr int kBackPages = 3;       // back pages drawn at the bottom right
constexpr int kRingSpacing = 14;    // distance between the binding's rings
constexpr int kTabGap = 2;          // between two tabs
constexpr int kFirstTabOffset = 8;  // from the top of the page to the first tab
constexpr int kPageBevel = 2;       // the page's raised edge
constexpr int kTabTextMargin = 4;   // between a tab's edge and its text

int BackPagesDepth(ULONG style) {
    return (style & BKS_BACKPAGESBR) != 0 ? kBackPages * kBackPageStep : 0;
}

// The colour index that the program set for a region of the notebook, or 0 (the default).
LONG RegionIndex(const WindowSnapshot& window, ULONG region) {
    return region < window.colours.size() ? window.colours[region] : 0;
}

}  // namespace

QtNotebook::QtNotebook(HWND handle, ControlHost& host, QWidget* parent)
    : QWidget(parent), WindowViewWidget(handle, host) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::ALT | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
        auto* next = new QShortcut(keys, this);
        next->setContext(Qt::WidgetWithChildrenShortcut);
        connect(next, &QShortcut::activated, this, [this] { TurnByKeys(1); });
    }
    for (const QKeySequence& keys :
         {QKeySequence(Qt::ALT | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
        auto* previous = new QShortcut(keys, this);
        previous->setContext(Qt::WidgetWithChildrenShortcut);
        connect(previous, &QShortcut::activated, this, [this] { TurnByKeys(-1); });
    }
}

void QtNotebook::ReadPages(const WindowSnapshot& window) {
    tabs_.clear();
    for (const NotebookPageView& page : window.pages) {
        tabs_.push_back(Tab{page.pageId, FromCp850(page.tabText), page.pageWindow});
    }
    topPage_ = window.topPage;
    if (window.tabWidth > 0 && window.tabHeight > 0) {
        templateTab_ = QSize(window.tabWidth, window.tabHeight);
    }
    style_ = window.style;
    pageIndex_ = RegionIndex(window, BKA_BACKGROUNDPAGECOLORINDEX);
    tabIndex_ = RegionIndex(window, BKA_BACKGROUNDMAJORCOLORINDEX);
    SizeTabs();
}

void QtNotebook::SizeTabs() {
    // The program gives the tabs' size for its normal font; they grow with the desktop's text,
    // and never cut a tab's text at the size it is drawn.
    const double scale = DesktopTextScale();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Tab& tab : tabs_) {
        widest = std::max(widest, metrics.horizontalAdvance(tab.text));
    }
    tabWidth_ = std::max(static_cast<int>(std::lround(templateTab_.width() * scale)),
                         widest + 2 * kTabTextMargin + 2);
    tabHeight_ = std::max(static_cast<int>(std::lround(templateTab_.height() * scale)),
                          metrics.height() + kTabGap + 4);
}

QColor QtNotebook::PageColour() const {
    const std::optional<QColor> colour =
        pageIndex_ != 0 ? ColourOfIndex(pageIndex_, palette()) : std::nullopt;
    return colour.value_or(palette().color(QPalette::Window));
}

QColor QtNotebook::TabColour() const {
    const std::optional<QColor> colour =
        tabIndex_ != 0 ? ColourOfIndex(tabIndex_, palette()) : std::nullopt;
    return colour.value_or(PageColour());
}

void QtNotebook::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        SizeTabs();
        PlacePages();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        // The colours follow the desktop's palette when it changes (a dark theme chosen).
        ring_ = QImage();
        PlacePages();
        update();
    }
}

void QtNotebook::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Pages || change == WindowChange::TopPage ||
        change == WindowChange::Style) {
        ReadPages(window);
        PlacePages();
        update();
    }
}

QRect QtNotebook::PageRect() const {
    const int back = BackPagesDepth(style_);
    const int left = kMargin + ((style_ & BKS_SPIRALBIND) != 0 ? kBindingWidth : 0);
    const int right = width() - kMargin - tabWidth_ - back;
    const int top = kMargin;
    const int bottom = height() - kMargin - back;
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

QRect QtNotebook::TabRect(int index) const {
    const QRect page = PageRect();
    const int left = page.right() + 1 + BackPagesDepth(style_);
    const int top = page.top() + kFirstTabOffset + index * tabHeight_;
    return QRect(left, top, tabWidth_, tabHeight_ - kTabGap);
}

int QtNotebook::TopIndex() const {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].pageId == topPage_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void QtNotebook::PlacePages() {
    const QRect inside = PageRect().adjusted(kPageBevel, kPageBevel, -kPageBevel, -kPageBevel);
    for (const Tab& tab : tabs_) {
        // The page that shows gets its widgets when it first comes on top; the others keep
        // waiting until then.
        const bool onTop = tab.pageId == topPage_ && SnapshotWindow(tab.window).visible;
        QWidget* page = onTop ? Host().WidgetFor(tab.window) : Host().ShownWidget(tab.window);
        if (page == nullptr) {
            continue;
        }
        // Only the page's own colour is set: every other colour of the page and its controls
        // stays the palette's, and follows it.
        QPalette colours;
        colours.setColor(QPalette::Window, PageColour());
        page->setPalette(colours);
        page->setAutoFillBackground(true);
        page->setGeometry(inside);
        // A screen reader names the page after its tab.
        page->setAccessibleName(tab.text);
        page->setVisible(onTop);
    }
}

void QtNotebook::TurnTo(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) {
        return;
    }
    const HWND notebook = Handle();
    const ULONG pageId = tabs_[static_cast<std::size_t>(index)].pageId;
    Host().UserAction([notebook, pageId] { UserTurnToPage(notebook, pageId); });
}

void QtNotebook::TurnBy(int step) {
    if (tabs_.empty()) {
        return;
    }
    const int count = static_cast<int>(tabs_.size());
    const int top = std::max(0, TopIndex());
    TurnTo(std::clamp(top + step, 0, count - 1));
}

void QtNotebook::TurnByKeys(int step) {
    // From a control of the page, the focus goes on into the new page, so that what the user
    // types next goes there rather than to a page no longer shown; from the tabs it stays on
    // the tabs.
    const QWidget* focus = QApplication::focusWidget();
    const bool inPage = focus != nullptr && focus != this && isAncestorOf(focus);
    TurnBy(step);
    const int top = TopIndex();
    if (!inPage || top < 0) {
        return;
    }
    HWND target = FirstTabStop(tabs_[static_cast<std::size_t>(top)].window, Host());
    if (target == NULLHANDLE) {
        target = Handle();
    }
    Host().UserAction([target] { UserFocus(target); });
}

void QtNotebook::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (TabRect(i).contains(event->position().toPoint())) {
            if (focusPolicy() != Qt::NoFocus) {
                setFocus(Qt::MouseFocusReason);
            }
            TurnTo(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void QtNotebook::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            TurnBy(-1);
            return;
        case Qt::Key_Down:
        case Qt::Key_Right:
            TurnBy(1);
            return;
        case Qt::Key_Home:
            TurnTo(0);
            return;
        case Qt::Key_End:
            TurnTo(static_cast<int>(tabs_.size()) - 1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void QtNotebook::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePages();
}

namespace {

// The area of one ring's picture around the point where its row starts (the page's left edge,
// the ring's height): the ring reaches from the binding's far side to just inside the page.
constexpr int kRingLeft = kBindingWidth + 1;
constexpr int kRingTop = 9;
constexpr QSize kRingArea(kRingLeft + 11, 2 * kRingTop);

struct RingColours {
    QColor wire;
    QColor shine;
    QColor hole;
};

// The wire in the text's colour, softened towards the window's, and the hole a deep shade of the
// page: on Qt's light palette a dark grey wire with a pale shine, as the binding always looked.
RingColours RingColoursOf(const QPalette& palette, const QColor& page) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return RingColours{Blend(window, text, 0.7), Blend(window, text, 0.2), page.darker(340)};
}

// One ring of the binding, drawn around (x, y): the hole in the page, then the ring from the
// hole over the page's edge, round the back of the binding and in again underneath.
void DrawRing(QPainter& painter, double x, double y, const RingColours& colours) {
    const QColor& wire = colours.wire;
    const QColor& shine = colours.shine;
    const QColor& hole = colours.hole;
    painter.setPen(Qt::NoPen);
    painter.setBrush(hole);
    painter.drawEllipse(QPointF(x + 7.5, y + 0.5), 2.2, 2.2);
    QPainterPath ring;
    ring.moveTo(x + 7.5, y + 0.5);
    ring.cubicTo(x - 2.0, y - 6.0, x - kBindingWidth + 2.0, y - 4.0, x - kBindingWidth + 3.0,
                 y + 2.0);
    ring.cubicTo(x - kBindingWidth + 4.0, y + 6.0, x - 6.0, y + 6.0, x - 1.0, y + 4.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(wire, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(ring);
    painter.setPen(QPen(shine, 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(ring.translated(0.0, -0.7));
}

}  // namespace

const QImage& QtNotebook::RingPicture(qreal pixelRatio) const {
    if (ring_.isNull() || ring_.devicePixelRatio() != pixelRatio) {
        const RingColours colours = RingColoursOf(palette(), PageColour());
        ring_ = QImage(kRingArea * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        ring_.setDevicePixelRatio(pixelRatio);
        ring_.fill(Qt::transparent);
        QPainter painter(&ring_);
        painter.setRenderHint(QPainter::Antialiasing, true);
        DrawRing(painter, kRingLeft, kRingTop, colours);
    }
    return ring_;
}

void QtNotebook::PaintBinding(QPainter& painter, const QRect& page) const {
    // Every ring is the same picture a whole number of pixels further down, so it is drawn once
    // and copied; where the screen's pixels are not a whole multiple of the widget's, the rings
    // would land between pixels and are drawn each on its own.
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    const bool copied = pixelRatio == std::floor(pixelRatio);
    const RingColours colours = RingColoursOf(palette(), PageColour());
    for (int y = page.top() + kRingSpacing / 2 + 2; y + 6 < page.bottom(); y += kRingSpacing) {
        if (copied) {
            painter.drawImage(QPoint(page.left() - kRingLeft, y - kRingTop),
                              RingPicture(pixelRatio));
        } else {
            DrawRing(painter, page.left(), y, colours);
        }
    }
}

void QtNotebook::PaintTab(QPainter& painter, int index) const {
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    const bool top = tab.pageId == topPage_;
    const QRect rect = TabRect(index);
    const QColor dark = palette().color(QPalette::Shadow);
    const QColor light = palette().color(QPalette::Light);

    const QColor pageColour = PageColour();
    painter.setPen(Qt::NoPen);
    painter.setBrush(top ? pageColour : TabColour().darker(108));
    painter.drawRect(rect);
    if (top) {
        // The tab of the page on top joins that page across the back pages' edges.
        const QRect page = PageRect();
        painter.setBrush(pageColour);
        painter.drawRect(QRect(QPoint(page.right() - kPageBevel, rect.top()),
                               QPoint(rect.left(), rect.bottom())));
    }
    painter.setPen(light);
    painter.drawLine(rect.topLeft() + QPoint(top ? -1 : 0, 0), rect.topRight());
    painter.setPen(dark);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft() + QPoint(top ? -BackPagesDepth(style_) - kPageBevel : 0, 0),
                     rect.bottomRight());
    if (!top) {
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    }

    const QRect textRect = rect.adjusted(kTabTextMargin, 0, -kTabTextMargin, 0);
    // A text wider than the tab is drawn smaller before it is cut.
    const QFont font = FontToFit(painter.font(), tab.text, textRect.width());
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter,
                     metrics.elidedText(tab.text, Qt::ElideRight, textRect.width()));
    painter.setFont(this->font());
    if (top && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void QtNotebook::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect page = PageRect();
    const QColor dark = palette().color(QPalette::Shadow);
    const QColor mid = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    const QColor pageColour = PageColour();

    // The back pages, the farthest first.
    if ((style_ & BKS_BACKPAGESBR) != 0) {
        for (int k = kBackPages; k >= 1; --k) {
            const QRect back = page.translated(k * kBackPageStep, k * kBackPageStep);
            painter.setPen(mid);
            painter.setBrush(pageColour.darker(100 + 4 * k));
            painter.drawRect(back);
        }
    }

    // The tabs, behind the page on top: the other tabs first, then the top page's own.
    const int topIndex = TopIndex();
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (i != topIndex) {
            PaintTab(painter, i);
        }
    }

    // The page on top, with a raised edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(pageColour);
    painter.drawRect(page);
    painter.setPen(light);
    painter.drawLine(page.topLeft(), page.topRight());
    painter.drawLine(page.topLeft(), page.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(page.bottomLeft(), page.bottomRight());
    painter.drawLine(page.topRight(), page.bottomRight());
    if (topIndex >= 0) {
        PaintTab(painter, topIndex);
    }

    if ((style_ & BKS_SPIRALBIND) != 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        PaintBinding(painter, page);
    }
}

}  // namespace tollvane
