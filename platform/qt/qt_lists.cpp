#include "platform/qt/qt_lists.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QColor>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/pm_colours.h"
#include "platform/qt/qt_entry_field.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

QtComboBox::QtComboBox(HWND handle, ControlHost& host, QWidget* parent)
    : QComboBox(parent), WindowViewWidget(handle, host), validator_(new TypedTextValidator(this)) {
    setEditable(true);
    // The field holds exactly what the user typed: no completion from the list, no item made
    // of it on Enter, and no item chosen for it because its text resembles one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    QLineEdit* field = lineEdit();
    QObject::disconnect(field, SIGNAL(returnPressed()), this, nullptr);
    QObject::disconnect(field, SIGNAL(editingFinished()), this, nullptr);
    field->setValidator(validator_);
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        ReportTypedText(Host(), Handle(), *lineEdit(), *validator_, text);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (Host().ShowingChange()) {
            return;
        }
        const HWND combo = Handle();
        Host().UserAction([combo, index] { UserSelectItem(combo, index); });
        // Whatever the program made of the selection is what shows.
        const WindowSnapshot now = SnapshotWindow(combo);
        if (now.handle != NULLHANDLE) {
            ShowSelection(now);
        }
    });
}

void QtComboBox::ShowItems(const WindowSnapshot& window) {
    const QSignalBlocker blocker(this);
    clear();
    int widest = 0;
    for (const std::string& item : window.items) {
        const QString text = FromCp850(item);
        addItem(text);
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    }
    // The list that drops down shows every item whole, also one wider than the box (a long
    // directory of a search path), within the screen.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      fontMetrics().averageCharWidth() * 2;
    const QScreen* on = screen();
    const int most = on != nullptr ? on->availableGeometry().width() : widest + frame;
    view()->setMinimumWidth(std::min(widest + frame, most));
    ShowSelection(window);
}

void QtComboBox::ShowSelection(const WindowSnapshot& window) {
    const QSignalBlocker blocker(this);
    const int selected = window.selected >= 0 && window.selected < count() ? window.selected : -1;
    if (currentIndex() != selected) {
        setCurrentIndex(selected);
    }
    // Choosing an item puts its text in the field; the field shows the program's text, whole in
    // its tip when it is wider than the field.
    ShowFieldText(*lineEdit(), *validator_, window.text);
    setToolTip(FromCp850(window.text));
}

void QtComboBox::ShowChange(const WindowSnapshot& window, WindowChange change) {
    switch (change) {
        case WindowChange::Items:
            ShowItems(window);
            break;
        case WindowChange::Selection:
            ShowSelection(window);
            break;
        case WindowChange::Text:
            ShowFieldText(*lineEdit(), *validator_, window.text);
            setToolTip(FromCp850(window.text));
            break;
        case WindowChange::TextLimit:
            validator_->SetLimit(window.textLimit);
            break;
        default:
            break;
    }
}

namespace {

// The colour of a line of a unified diff: added lines green, removed lines red, the hunks'
// headings blue, each readable on the list's background; the file names' lines and the
// context keep the list's own colour.
void ColourDiffLine(QListWidgetItem& item, const std::string& line, const QColor& background) {
    const bool fileName = line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0;
    if (fileName || line.empty()) {
        return;
    }
    if (line[0] == '+') {
        item.setForeground(ReadableOn(QColor(0, 110, 0), background));
    } else if (line[0] == '-') {
        item.setForeground(ReadableOn(QColor(170, 0, 0), background));
    } else if (line.rfind("@@", 0) == 0) {
        item.setForeground(ReadableOn(QColor(0, 0, 160), background));
    }
}

}  // namespace

QtListBox::QtListBox(HWND handle, ControlHost& host, QWidget* parent)
    : QListWidget(parent), WindowViewWidget(handle, host) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (Host().ShowingChange() || signalsBlocked()) {
            return;
        }
        const HWND list = Handle();
        const int row = currentRow();
        if (row < 0) {
            return;
        }
        Host().UserAction([list, row] { UserSelectItem(list, row); });
        const WindowSnapshot now = SnapshotWindow(list);
        if (now.handle != NULLHANDLE) {
            ShowChange(now, WindowChange::Selection);
        }
    });
}

void QtListBox::ShowChange(const WindowSnapshot& window, WindowChange change) {
    const QSignalBlocker blocker(this);
    if (change == WindowChange::Items) {
        clear();
        const bool diffLines = (window.style & LS_DIFFLINES) != 0;
        for (const std::string& item : window.items) {
            addItem(FromCp850(item));
            if (diffLines) {
                ColourDiffLine(*this->item(count() - 1), item, palette().color(QPalette::Base));
            }
        }
    }
    if (change == WindowChange::Items || change == WindowChange::Selection) {
        if (window.selected >= 0 && window.selected < count()) {
            setCurrentRow(window.selected);
        } else {
            clearSelection();
            setCurrentRow(-1);
        }
    }
}

}  // namespace tollvane
