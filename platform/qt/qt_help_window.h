#pragma once
// The help window: one panel of the help library at a time, in a window of its own beside the
// program's windows (it stays usable while a dialog of the program waits for the user). Its
// title names the panel ("Tollvane Help - Shell"). The panels lead to each other through their
// links; Back and Forward go through the panels shown, as a browser does; Contents leads from
// every panel to the help of the main window, panel 1; the search field lists the panels that
// hold every word typed, and choosing one, or Enter in the field (the first one), shows it; a
// help window that opens anew starts with an empty search. Escape and the Close button close
// it.

#include <functional>
#include <vector>

#include <QLineEdit>
#include <QListWidget>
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
    // `title`: the help instance's title ("Tollvane"). `showPanel` shows a panel of the library
    // in this window, as HM_DISPLAY_HELP does. `library`: the panels that links and the search
    // reach; it outlives the window.
    QtHelpWindow(const QString& title, std::function<void(ULONG)> showPanel,
                 const HelpLibrary* library = nullptr);

    void ShowPanel(ULONG number, const HelpPanel& panel);

    ULONG PanelNumber() const { return panel_; }
    QString PanelTitle() const { return panelTitle_; }
    QTextBrowser& Browser() const { return *browser_; }
    QPushButton& ContentsButton() const { return *contents_; }
    QPushButton& BackButton() const { return *back_; }
    QPushButton& ForwardButton() const { return *forward_; }
    QLineEdit& SearchField() const { return *search_; }
    // The panels that the search found, each item holding its panel number (Qt::UserRole).
    QListWidget& SearchResults() const { return *results_; }

    // Follows a link of the panel shown ("panel:5").
    void FollowLink(const QString& link);

  private:
    void Travel(std::vector<ULONG>& from, std::vector<ULONG>& to);
    void ShowSearch(const QString& words);
    void UpdateButtons();
    // Sizes and places the window within the screen's room before it shows.
    void KeepOnScreen();

    QString title_;
    std::function<void(ULONG)> showPanel_;
    const HelpLibrary* library_;
    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
    QLineEdit* search_;
    QListWidget* results_;
    ULONG panel_ = 0;
    QString panelTitle_;
    std::vector<ULONG> backward_;  // the panels shown before this one, the last on top
    std::vector<ULONG> onward_;    // the panels left by Back, the next on top
    bool travelling_ = false;
};

}  // namespace tollvane
