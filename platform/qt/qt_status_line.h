#pragma once
// The status line along the bottom of a top-level window: the parts that the program set
// (platform/status_line.h), each a text cut in its middle where it does not fit (the whole text
// shows as its tool tip), and a push button where the program put one. Each part takes a row of
// the whole width, a line for each line of its text (at least one, also while it is empty):
// the files, the Save's result, the check.
// It belongs to the desktop's frame, not to the window's template: the template's controls lie
// above it.

#include <vector>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/window_view_widget.h"
#include "platform/status_line.h"

namespace tollvane {

// A text whose every line is cut in its middle ("...") to the label's width.
class ElidedLabel : public QLabel {
  public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent) {}
    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString full_;
};

class QtStatusLine : public QFrame {
  public:
    QtStatusLine(HWND frame, ControlHost& host, QWidget* parent);

    // Shows the parts as the window system now holds them.
    void ShowParts(const std::vector<StatusPartView>& parts);

    // The text and button shown for a part (TVSL_FILES...), for tests.
    const ElidedLabel* PartLabel(ULONG part) const;
    QPushButton* PartButton(ULONG part) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Part {
        ElidedLabel* label = nullptr;
        QPushButton* button = nullptr;
    };
    Part& PartOf(ULONG part);

    HWND frame_;
    ControlHost& host_;
    Part parts_[3];
};

}  // namespace tollvane
