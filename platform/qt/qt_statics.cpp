/*
 * Carries changes to a window's text and style over to Qt labels and a group box. Each ShowChange
 * picks out the kinds of change it handles and ignores the rest. A static text keeps the text as
 * it came, since the form it shows depends on whether a buddy is set, and paints itself so that
 * the font can be fitted at every repaint.
 */
#include "platform/qt/qt_statics.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/pm_font.h"
#include "platform/qt/program_icon.h"

namespace tollvane {

QString TextWithoutMnemonic(const std::string& text) {
    QString shown = FromCp850(text);
    const qsizetype mark = shown.indexOf(QLatin1Char('~'));
    // Just the first mark goes, and one at the very end stays, as no letter follows it: "~Save"
    // gives "Save", while "Save~" is left alone.
    if (mark >= 0 && mark + 1 < shown.size()) {
        shown.remove(mark, 1);
    }
    return shown;
}

QtStaticText::QtStaticText(HWND handle, ControlHost& host, QWidget* parent)
    : QLabel(parent), WindowViewWidget(handle, host) {
    setTextFormat(Qt::PlainText);
}

void QtStaticText::ShowText() {
    // Without a buddy the desktop would show "&" marks as they stand.
    setText(buddy() != nullptr ? MnemonicLabel(text_) : TextWithoutMnemonic(text_));
}

void QtStaticText::SetBuddy(QWidget* buddy) {
    setBuddy(buddy);
    // The buddy decides which form of the text is shown, so the label is made again from text_.
    ShowText();
}

QFont QtStaticText::ShownFont() const {
    // Measured without the mark, which takes up no width when drawn.
    return FontToFit(font(), TextWithoutMnemonic(text_), contentsRect().width());
}

void QtStaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ShownFont());
    int flags = static_cast<int>(alignment());
    // With a buddy the text holds "&" marks, and either flag keeps them from being drawn as
    // characters; without one, no flag is set and "&" appears as itself.
    if (buddy() != nullptr) {
        flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0
                     ? Qt::TextShowMnemonic
                     : Qt::TextHideMnemonic;
    }
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}

void QtStaticText::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text) {
        text_ = window.text;
        ShowText();
    } else if (change == WindowChange::Style) {
        Qt::Alignment alignment = Qt::AlignLeft;
        // DT_CENTER wins when DT_RIGHT is set too.
        if ((window.style & DT_CENTER) != 0) {
            alignment = Qt::AlignHCenter;
        } else if ((window.style & DT_RIGHT) != 0) {
            alignment = Qt::AlignRight;
        }
        alignment |= (window.style & DT_VCENTER) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
        setAlignment(alignment);
    }
}

QtGroupBox::QtGroupBox(HWND handle, ControlHost& host, QWidget* parent)
    : QGroupBox(parent), WindowViewWidget(handle, host) {}

void QtGroupBox::ShowChange(const WindowSnapshot& window, WindowChange change) {
    if (change == WindowChange::Text) {
        setTitle(MnemonicLabel(window.text));
    }
}

bool QtGroupBox::event(QEvent* event) {
    // The group's mnemonic goes to the control after the group box, as the controls of the
    // group are not the box's own children.
    if (event->type() == QEvent::Shortcut) {
        if (buddy_ != nullptr) {
            buddy_->setFocus(Qt::ShortcutFocusReason);
        }
        // Taken even without a buddy, so that QGroupBox does not act on the shortcut itself.
        return true;
    }
    return QGroupBox::event(event);
}

QtIcon::QtIcon(HWND handle, ControlHost& host, QWidget* parent)
    : QLabel(parent), WindowViewWidget(handle, host) {
    setAlignment(Qt::AlignCenter);
}

void QtIcon::ShowChange(const WindowSnapshot& window, WindowChange change) {
    // The text names the pointer resource; the program file holds one, its icon.
    if (change == WindowChange::Text) {
        if (window.text == "1") {
            setPixmap(ProgramIcon().pixmap(32, 32));
        } else {
            clear();
        }
    }
}

}  // namespace tollvane
