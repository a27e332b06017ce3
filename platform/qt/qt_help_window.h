#pragma once
// The help window: one panel of the help library at a time, in a window of its own beside the
// program's windows (it stays usable while a dialog of the program waits for the user). Its
// Contents button leads from every panel to the help of the main window, panel 1; Escape and
// its Close button close it.

#include <functional>

#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>

#include "platform/qt/help_library.h"

namespace tollvane {

// The panel that the Contents button shows: the main window's help, which tells of the whole
// program and each of its pages.
inline constexpr ULONG kContentsPanel = 1;

class QtHelpWindow : public QWidget {
  public:
    // `showPanel` shows a panel of the library in this window, as HM_DISPLAY_HELP does.
    QtHelpWindow(const QString& title, std::function<void(ULONG)> showPanel);

    void ShowPanel(ULONG number, const HelpPanel& panel);

    ULONG PanelNumber() const { return panel_; }
    QString PanelTitle() const { return panelTitle_; }
    QTextBrowser& Browser() const { return *browser_; }
    QPushButton& ContentsButton() const { return *contents_; }

  private:
    QTextBrowser* browser_;
    QPushButton* contents_;
    ULONG panel_ = 0;
    QString panelTitle_;
};

}  // namespace tollvane
