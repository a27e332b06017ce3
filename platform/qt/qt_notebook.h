#pragma once
// The notebook: its pages lie one on another, the page on top in front, the back pages showing
// at the bottom right; the major tabs stand on the right, one under the other with their text
// across; a spiral binding runs down the left edge. A click on a tab turns to its page, as do
// the arrow keys while the notebook has the focus and Alt+Page Up/Down (or Ctrl) anywhere in it;
// from a control of a page, those keys take the focus on into the new page.

#include <vector>

#include <QColor>
#include <QImage>
#include <QString>

#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtNotebook : public QWidget, public WindowViewWidget {
  public:
    QtNotebook(HWND handle, ControlHost& host, QWidget* parent);

    void ShowChange(const WindowSnapshot& window, WindowChange change) override;

    // Where the page windows lie, in the notebook's coordinates.
    QRect PageRect() const;
    // The tab of page `index` (in page order), in the notebook's coordinates.
    QRect TabRect(int index) const;
    // Lays the page windows on the page and shows the one on top; for a page window that was
    // created after the notebook heard of its page.
    void PlacePages();

    // The tabs in page order, the one on top (-1 for none), and turning to one as the user
    // does (for screen readers, platform/qt/accessible_widgets.h).
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    QString TabText(int index) const { return tabs_[static_cast<std::size_t>(index)].text; }
    int TopIndex() const;
    void TurnTo(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Tab {
        ULONG pageId = 0;
        QString text;
        HWND window = NULLHANDLE;
    };

    void ReadPages(const WindowSnapshot& window);
    // Turns to the page `step` pages after the one on top (before it when negative).
    void TurnBy(int step);
    // The same, from the keys that turn pages anywhere in the notebook (Ctrl+Page Down...).
    void TurnByKeys(int step);
    void PaintBinding(QPainter& painter, const QRect& page) const;
    // One ring of the spiral binding, drawn for `pixelRatio` device pixels per pixel.
    const QImage& RingPicture(qreal pixelRatio) const;
    void PaintTab(QPainter& painter, int index) const;

    // The tabs' size for the font shown, from the size the program gave for its normal font.
    void SizeTabs();

    std::vector<Tab> tabs_;
    ULONG topPage_ = 0;
    QSize templateTab_{90, 25};
    int tabWidth_ = 90;
    int tabHeight_ = 25;
    ULONG style_ = 0;
    // The colour indexes that the program set for the page and the tabs (0: the default), and
    // the colours they stand for in the palette now.
    LONG pageIndex_ = 0;
    LONG tabIndex_ = 0;
    QColor PageColour() const;
    QColor TabColour() const;
    mutable QImage ring_;
};

}  // namespace tollvane
