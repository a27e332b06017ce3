#include "platform/qt/qt_help_window.h"

#include <QDialogButtonBox>
#include <QMimeData>
#include <QShortcut>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "platform/qt/program_icon.h"
#include "platform/qt/window_stacking.h"

namespace tollvane {

namespace {

// The panel's text; a copy of it leaves out the joiners that keep "C:" with its path, so that a
// path copied from the help is the path itself.
class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* copied = new QMimeData;
        QString text = textCursor().selection().toPlainText();
        text.remove(QChar(0x2060));
        copied->setText(text);
        return copied;
    }
};

}  // namespace

QtHelpWindow::QtHelpWindow(const QString& title, std::function<void(ULONG)> showPanel)
    : browser_(new HelpBrowser(this)), contents_(new QPushButton(QStringLiteral("Contents"))) {
    setWindowTitle(title);
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_->setOpenLinks(false);
    // A word longer than the line (a long path) breaks anywhere only when nothing else helps.
    browser_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(contents_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    connect(contents_, &QPushButton::clicked, this,
            [showPanel = std::move(showPanel)] { showPanel(kContentsPanel); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(560, 460);
}

void QtHelpWindow::ShowPanel(ULONG number, const HelpPanel& panel) {
    panel_ = number;
    // The help sources are UTF-8 text.
    panelTitle_ = QString::fromStdString(panel.title);
    browser_->setHtml(QString::fromStdString(HelpPanelHtml(panel)));
    contents_->setEnabled(number != kContentsPanel);
    show();
    BringToFront(*this);
}

}  // namespace tollvane
