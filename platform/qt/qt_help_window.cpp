#include "platform/qt/qt_help_window.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "platform/qt/program_icon.h"

namespace tollvane {

QtHelpWindow::QtHelpWindow(const QString& title) : browser_(new QTextBrowser(this)) {
    setWindowTitle(title);
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_->setOpenLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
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
    show();
    raise();
    activateWindow();
}

}  // namespace tollvane
