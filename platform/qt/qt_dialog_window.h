#pragma once
// A dialog window: a top-level window with its frame, or a notebook page. It places its
// controls where the template puts them. Presentation Manager measures from the lower left
// corner with y upwards; the desktop from the upper left with y downwards. A top-level
// window keeps its controls at their distance from its lower left corner, as Presentation
// Manager does when the window is sized, and a notebook among them grows with the window, so
// that the pages get the room (in a dialog without a notebook its lists share the room, and
// the controls above them move up); a notebook page shows its controls in the middle of the
// page. A dialog with a maximise button (FCF_MAXBUTTON) can be maximised.
//
// A window that can be sized never asks for more room than the screen has: on a small screen
// (or at a large scale factor) it may be smaller than its template, and its contents then
// scroll. A top-level window whose program set a status line shows it along its bottom, below
// the template's area. The window's first size includes the line; once it has shown (or has
// been given the size it last closed at), its size is the user's alone, and a line that gains a
// row takes the room from the contents above it.
//
// A top-level window with a notebook (the main window) keeps its other controls, the buttons
// along the bottom, always in view: when the window is lower than its template, the notebook
// gives up the height, and it is the notebook that scrolls, with a scroll bar beside it. The
// arrows of a scroll bar and the wheel anywhere in the window move by a line of text.
//
// In a dialog, Enter and Escape are the user's keys for the dialog (the program decides what
// they do), F1 acts as its Help button without taking the focus there, and the window's close
// button closes it as the system menu's Close does. The display answers Alt and a letter
// itself (platform/qt/mnemonic_keys.h).

#include <vector>

#include <QWidget>

#include "platform/qt/window_view_widget.h"
#include "platform/status_line.h"

class QScrollBar;

namespace tollvane {

class QtStatusLine;

class QtDialogWindow : public QWidget, public WindowViewWidget {
  public:
    // `topLevel`: a window of its own; else a page inside its parent widget. `titleBand`: the
    // pixels at the top of the template that the title bar takes in Presentation Manager.
    QtDialogWindow(HWND handle, ControlHost& host, QWidget* parent, bool topLevel, int titleBand);

    void ShowChange(const WindowSnapshot& window, WindowChange change) override;

    bool IsTopLevel() const { return topLevel_; }

    // The widget that a control of this dialog lies in: the dialog, or for the notebook of a
    // top-level window the view that shows it.
    QWidget* ControlParent(const WindowSnapshot& control);
    // Puts a control of this dialog where its template rectangle says.
    void PlaceControl(QWidget& control, const WindowSnapshot& window) const;
    // Sizes and moves a top-level window as its rectangle says: the rectangle of its frame, on
    // the screen it is on, within the screen's room.
    void PlaceOnScreen(const WindowSnapshot& window);

    // Shows the program's status line along the bottom (top-level windows only).
    void ShowStatusLine(const std::vector<StatusPartView>& parts);
    QtStatusLine* StatusLine() const { return statusLine_; }

    // Gives the window the size that the user left it at (a sizable window, before it shows):
    // from now on only the user changes it.
    void KeepSize(const QSize& size);

    // The size that shows the whole template and the status line.
    QSize ContentSize() const;
    // The scroll bars that appear when the window is smaller than its contents.
    QScrollBar* HorizontalScroll() const { return horizontal_; }
    QScrollBar* VerticalScroll() const { return vertical_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // The template's client area: its rectangle without the title bar's band.
    QSize TemplateClient() const;
    int StatusHeight() const;
    // The room for the template's controls: the window without the status line and the scroll
    // bars that show.
    QSize ControlRoom() const;
    // The point of the widget where the template's lower left corner lies.
    QPoint TemplateOrigin() const;
    void PlaceAllControls();
    void PlaceScrollBars();
    int BarExtent() const;
    bool IsOwnControl(const QWidget& control) const;
    // The notebook's control, and the part of the window that shows it, for the notebook's
    // template rectangle placed in the window.
    HWND BookHandle() const;
    QRect BookView(const QRect& templateRect) const;
    // Limits and scroll bars for the window's size now.
    void UpdateSizing();
    // Grows the window by what the status line needs beyond the room it was given.
    void FitStatusLine();

    bool topLevel_;
    int titleBand_;
    bool sizable_ = false;
    QSize templateSize_;
    QtStatusLine* statusLine_ = nullptr;
    int fittedStatusHeight_ = 0;  // the status line's height that the window's size includes
    bool sizeKept_ = false;       // shown, or given its last size: the program no longer sizes it
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    QWidget* book_ = nullptr;  // the view of the window's notebook
    int bookHeight_ = 0;       // the notebook's template height
};

}  // namespace tollvane
