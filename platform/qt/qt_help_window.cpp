#include "platform/qt/qt_help_window.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "platform/qt/program_icon.h"
#include "platform/qt/window_stacking.h"

namespace tollvane {

namespace {

// What the desktop's frame adds around the window before it first shows.
constexpr int kHelpFrameWidthGuess = 8;
constexpr int kHelpFrameHeightGuess = 32;

// The panel's text; a copy of it leaves out the joiners that keep "C:" with its path, so that a
// path copied from the help is the path itself.
class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    // Puts plain text alone on the clipboard, so links and formatting are not copied; U+2060 is
    // the joiner taken out.
    QMimeData* createMimeDataFromSelection() const override {
        auto* copied = new QMimeData;
        QString text = textCursor().selection().toPlainText();
        text.remove(QChar(0x2060));
        copied->setText(text);
        return copied;
    }
};

}  // namespace

QtHelpWindow::QtHelpWindow(const QString& title, std::function<void(ULONG)> showPanel,
                           const HelpLibrary* library)
    : title_(title),
      showPanel_(std::move(showPanel)),
      library_(library),
      browser_(new HelpBrowser(this)),
      back_(new QPushButton(QStringLiteral("&Back"))),
      forward_(new QPushButton(QStringLiteral("&Forward"))),
      contents_(new QPushButton(QStringLiteral("&Contents"))),
      search_(new QLineEdit(this)),
      results_(new QListWidget(this)) {
    setWindowTitle(title);
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_->setOpenLinks(false);
    // A word longer than the line (a long path) breaks anywhere only when nothing else helps.
    browser_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { FollowLink(link.toString()); });

    auto* find = new QLabel(QStringLiteral("&Search:"), this);
    find->setBuddy(search_);
    search_->setPlaceholderText(QStringLiteral("words in the panels"));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& words) { ShowSearch(words); });
    // Enter opens the result chosen in the list, else the first one: one key from the words to
    // the panel.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        QListWidgetItem* chosen = results_->currentItem();
        if (chosen == nullptr && results_->count() > 0) {
            chosen = results_->item(0);
        }
        if (chosen != nullptr && (chosen->flags() & Qt::ItemIsEnabled) != 0) {
            showPanel_(chosen->data(Qt::UserRole).toUInt());
        }
    });
    results_->hide();
    results_->setMaximumHeight(120);
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPanel_(item->data(Qt::UserRole).toUInt()); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPanel_(item->data(Qt::UserRole).toUInt()); });
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(find);
    searchRow->addWidget(search_, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(back_, QDialogButtonBox::ActionRole);
    buttons->addButton(forward_, QDialogButtonBox::ActionRole);
    buttons->addButton(contents_, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("C&lose"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    connect(back_, &QPushButton::clicked, this, [this] { Travel(backward_, onward_); });
    connect(forward_, &QPushButton::clicked, this, [this] { Travel(onward_, backward_); });
    connect(contents_, &QPushButton::clicked, this, [this] { showPanel_(kContentsPanel); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, back_, &QPushButton::click);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, forward_, &QPushButton::click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(results_);
    layout->addWidget(browser_, 1);
    layout->addWidget(buttons);
    // On a small screen with a large text the window is no larger than the screen's room; its
    // panel scrolls.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // About sixty lines of eighty characters of the desktop's text, as the screen allows.
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 88, metrics.lineSpacing() * 32);
    UpdateButtons();
}

void QtHelpWindow::ShowPanel(ULONG number, const HelpPanel& panel) {
    if (!travelling_ && panel_ != 0 && number != panel_) {
        backward_.push_back(panel_);
        onward_.clear();
    }
    panel_ = number;
    // A help window that opens anew starts with an empty search; while it is open, the words
    // typed stay with their results.
    if (!isVisible()) {
        search_->clear();
    }
    // The help sources are UTF-8 text.
    panelTitle_ = QString::fromStdString(panel.title);
    setWindowTitle(title_ + QStringLiteral(" Help - ") + panelTitle_);
    browser_->setHtml(QString::fromStdString(HelpPanelHtml(panel, library_, number)));
    UpdateButtons();
    if (!isVisible()) {
        KeepOnScreen();
    }
    show();
    BringToFront(*this);
}

void QtHelpWindow::KeepOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (const QWidget* active = QApplication::activeWindow(); active != nullptr) {
        screen = active->screen();
    }
    if (screen == nullptr) {
        return;
    }
    // The window and its frame within the room that the desktop's panels leave.
    const QRect room = screen->availableGeometry();
    QSize frame = frameGeometry().size() - size();
    if (frame.height() <= 0) {
        frame = QSize(kHelpFrameWidthGuess, kHelpFrameHeightGuess);
    }
    resize(size()
               .boundedTo(room.size() - frame)
               .expandedTo(minimumSizeHint().boundedTo(room.size() - frame)));
    QRect placed(frameGeometry().topLeft(), size() + frame);
    placed.moveLeft(std::clamp(placed.left(), room.left(),
                               std::max(room.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), room.top(),
                              std::max(room.top(), room.bottom() + 1 - placed.height())));
    move(placed.topLeft());
}

void QtHelpWindow::FollowLink(const QString& link) {
    if (const std::optional<ULONG> panel = LinkedPanel(link.toStdString())) {
        showPanel_(*panel);
    }
}

// Moves one step, taking the target off `from` and leaving the current panel on `to`. With 5 shown
// and 1 on the Back stack, Back shows 1 and puts 5 on the Forward stack. The flag works only while
// showPanel_ runs, so the callback must reach ShowPanel before it returns; a later call would
// count as a fresh visit.
void QtHelpWindow::Travel(std::vector<ULONG>& from, std::vector<ULONG>& to) {
    if (from.empty()) {
        return;
    }
    const ULONG target = from.back();
    from.pop_back();
    to.push_back(panel_);
    travelling_ = true;
    showPanel_(target);
    travelling_ = false;
    UpdateButtons();
}

// Runs at each change of the field and builds the list anew; without a library or any words the
// list stays hidden.
void QtHelpWindow::ShowSearch(const QString& words) {
    results_->clear();
    if (library_ == nullptr || words.trimmed().isEmpty()) {
        results_->hide();
        return;
    }
    for (const ULONG number : FindPanels(*library_, words.toStdString())) {
        auto* item =
            new QListWidgetItem(QString::fromStdString(library_->at(number).title), results_);
        // Stored as uint because the click and activation handlers read it back with toUInt.
        item->setData(Qt::UserRole, static_cast<uint>(number));
    }
    if (results_->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No panel holds these words."), results_);
        // Without flags the line cannot be selected, so it stands as a notice and not as a result.
        none->setFlags(Qt::NoItemFlags);
    }
    results_->show();
}

void QtHelpWindow::UpdateButtons() {
    back_->setEnabled(!backward_.empty());
    forward_->setEnabled(!onward_.empty());
    contents_->setEnabled(panel_ != kContentsPanel);
}

}  // namespace tollvane
