#pragma once
// The help window: one panel of the help library at a time, in a window of its own beside the
// program's windows (it stays usable while a dialog of the program waits for the user).

#include <QTextBrowser>
#include <QWidget>

#include "platform/qt/help_library.h"

namespace tollvane {

class QtHelpWindow : public QWidget {
  public:
    explicit QtHelpWindow(const QString& title);

    void ShowPanel(ULONG number, const HelpPanel& panel);

    ULONG PanelNumber() const { return panel_; }
    QString PanelTitle() const { return panelTitle_; }
    QTextBrowser& Browser() const { return *browser_; }

  private:
    QTextBrowser* browser_;
    ULONG panel_ = 0;
    QString panelTitle_;
};

}  // namespace tollvane
