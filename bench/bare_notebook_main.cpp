// The floor of the start-up benchmark: a bare Qt 6 Widgets notebook of 11 tabs, each with the
// kind and number of controls that a settings page has, and a row of push buttons under it,
// that reads no file. It ends right after its first frame, as the program does with
// --end-after-first-frame.

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/qt/first_frame.h"

namespace {

constexpr int kTabs = 11;
constexpr int kFieldsPerTab = 6;
constexpr int kBoxesPerTab = 3;

QWidget* MakePage(int index) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int row = 0; row < kFieldsPerTab; ++row) {
        grid->addWidget(new QLabel(QString("Setting %1.%2:").arg(index).arg(row)), row, 0);
        grid->addWidget(new QLineEdit(QString("value %1").arg(row)), row, 1);
    }
    for (int box = 0; box < kBoxesPerTab; ++box) {
        grid->addWidget(new QCheckBox(QString("Option %1").arg(box)), kFieldsPerTab + box, 0, 1, 2);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton("Undo"));
    buttons->addWidget(new QPushButton("Help"));
    grid->addLayout(buttons, kFieldsPerTab + kBoxesPerTab, 0, 1, 2);
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tollvane::EndAfterFirstFrame(application);
    QWidget window;
    window.setWindowTitle("Notebook");
    auto* layout = new QVBoxLayout(&window);
    auto* notebook = new QTabWidget;
    for (int tab = 0; tab < kTabs; ++tab) {
        notebook->addTab(MakePage(tab), QString("Page %1").arg(tab + 1));
    }
    layout->addWidget(notebook);
    auto* buttons = new QHBoxLayout;
    for (const char* text : {"Save", "Undo", "Exit", "Optimize", "Help"}) {
        buttons->addWidget(new QPushButton(text));
    }
    layout->addLayout(buttons);
    layout->addWidget(new QLabel("status"));
    window.show();
    return application.exec();
}
