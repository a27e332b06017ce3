/*
 * Supplies Qt's accessibility layer with interfaces for two widgets that it would otherwise
 * describe generically. Once the factory is installed, Qt calls it with an object, and a notebook
 * gets an interface that counts its tabs and its child widgets in one index range. The tabs are
 * not widgets, so their interfaces are made when first asked for and registered with Qt, and the
 * notebook's interface keeps their ids until it is destroyed. A tab stores just its position and
 * asks the notebook for text, place and state at each query.
 */
#include "platform/qt/accessible_widgets.h"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "platform/qt/qt_notebook.h"
#include "platform/qt/qt_status_line.h"

namespace tollvane {

namespace {

// One tab of the notebook, by its place among the tabs.
class PageTab : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    PageTab(QtNotebook* notebook, int index) : notebook_(notebook), index_(index) {}

    // The QPointer turns null when the notebook is destroyed, and the count is read afresh, so a
    // tab interface that outlives its tab reports itself invalid: index 2 is invalid once two tabs
    // are left.
    bool isValid() const override { return notebook_ != nullptr && index_ < notebook_->TabCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return notebook_ != nullptr ? notebook_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(notebook_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? notebook_->TabText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        const QRect tab = notebook_->TabRect(index_);
        return QRect(notebook_->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid() || !notebook_->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool top = notebook_->TopIndex() == index_;
        state.selected = top;
        // The notebook widget holds the keyboard focus for its tabs, so the tab on top is the one
        // reported as focused.
        state.focused = top && notebook_->hasFocus();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The result travels as void*, so the cast to the action base must happen here: with two
        // base classes that part lies at another address than the object's start.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) {
            notebook_->TurnTo(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QtNotebook> notebook_;
    int index_;
};

// The notebook: its tabs first, then its pages (the widgets inside it).
class NotebookAccessible : public QAccessibleWidget {
  public:
    explicit NotebookAccessible(QtNotebook* notebook)
        : QAccessibleWidget(notebook, QAccessible::PageTabList) {}
    ~NotebookAccessible() override {
        // Registration gave the tab interfaces to Qt's cache, so they are deleted through their
        // ids. Copying is disabled because two owners would delete the same ids.
        for (const QAccessible::Id id : tabs_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    NotebookAccessible(const NotebookAccessible&) = delete;
    NotebookAccessible& operator=(const NotebookAccessible&) = delete;

    int childCount() const override { return Tabs() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) {
            return nullptr;
        }
        if (index < Tabs()) {
            // Fills the gaps up to the index, so that position i in tabs_ is tab i: asking for tab
            // 2 first registers 0, 1 and 2. Later calls return the same interface for a tab, which
            // indexOfChild relies on when it compares pointers.
            while (static_cast<int>(tabs_.size()) <= index) {
                tabs_.push_back(QAccessible::registerAccessibleInterface(
                    new PageTab(Notebook(), static_cast<int>(tabs_.size()))));
            }
            return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
        }
        // With 3 tabs, child 4 is the widget's own child 1.
        return QAccessibleWidget::child(index - Tabs());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            if (QAccessible::accessibleInterface(tabs_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        const int inside = QAccessibleWidget::indexOfChild(child);
        // A miss stays -1; adding the tab count to it would name the last tab instead.
        return inside >= 0 ? Tabs() + inside : -1;
    }

  private:
    QtNotebook* Notebook() const { return static_cast<QtNotebook*>(widget()); }
    int Tabs() const { return Notebook()->TabCount(); }

    mutable std::vector<QAccessible::Id> tabs_;
};

QAccessibleInterface* Describe(const QString&, QObject* object) {
    if (auto* notebook = dynamic_cast<QtNotebook*>(object)) {
        return new NotebookAccessible(notebook);
    }
    if (auto* line = dynamic_cast<QtStatusLine*>(object)) {
        return new QAccessibleWidget(line, QAccessible::StatusBar);
    }
    // A null result tells Qt that this factory does not know the object, and Qt goes on to its
    // other factories.
    return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Describe);
        installed = true;
    }
}

}  // namespace tollvane
