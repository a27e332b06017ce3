/*
 * Turns a program's message box call into a Qt message box and Qt's result back into the program's
 * answer. PrepareMessageBox fills a box that the caller owns; once that box has ended,
 * MessageBoxAnswer takes its result with the same style. Both read the button kind from the style
 * through one mask, so a kind added to one needs its case in the other.
 */
#include "platform/qt/qt_message_box.h"

#include <vector>

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"

namespace tollvane {

namespace {

// Each mask covers a field holding one number, not separate flags, so a field is masked out whole
// and then compared.
constexpr ULONG kButtonKinds = 0x000F;
constexpr ULONG kIconKinds = 0x00F0;
constexpr ULONG kDefaultButtonKinds = 0x0300;

}  // namespace

QString WrappableText(const std::string& text) {
    const QString decoded = FromCp850(text);
    QString wrappable;
    wrappable.reserve(decoded.size() + decoded.size() / 8);
    for (const QChar c : decoded) {
        wrappable += c;
        // The separator goes in first, so a line breaks after it: "C:\A\B" gains two invisible
        // characters. The result is for display and no longer matches the path.
        if (c == u'\\' || c == u'/') {
            wrappable += QChar(0x200B);  // a zero-width space: a place where a line may break
        }
    }
    return wrappable;
}

void PrepareMessageBox(QMessageBox& box, const std::string& text, const std::string& title,
                       ULONG style) {
    box.setWindowTitle(FromCp850(title));
    // Without this Qt would guess the format, and text that looks like markup would lose its tags.
    box.setTextFormat(Qt::PlainText);
    box.setText(WrappableText(text));
    switch (style & kIconKinds) {
        case MB_ERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_WARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_INFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
    }
    // The style's buttons in the program's order; the desktop places them as it places its own,
    // with its texts and mnemonics.
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (style & kButtonKinds) {
        case MB_YESNO:
            buttons = {QMessageBox::Yes, QMessageBox::No};
            escape = QMessageBox::No;
            break;
        case MB_SAVEDISCARDCANCEL:
            buttons = {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel};
            escape = QMessageBox::Cancel;
            break;
        case MB_OKCANCEL:
            buttons = {QMessageBox::Ok, QMessageBox::Cancel};
            escape = QMessageBox::Cancel;
            break;
        default:
            buttons = {QMessageBox::Ok};
    }
    // This set keeps no order, so the default is picked from the vector by index.
    QMessageBox::StandardButtons set = QMessageBox::NoButton;
    for (const QMessageBox::StandardButton button : buttons) {
        set |= button;
    }
    // The buttons must exist before the default and Escape buttons are chosen, as Qt looks both up
    // among them.
    box.setStandardButtons(set);
    // MB_DEFBUTTONn names the default among the style's buttons; one beyond them gives the first.
    const std::size_t index = (style & kDefaultButtonKinds) / MB_DEFBUTTON2;
    box.setDefaultButton(index < buttons.size() ? buttons[index] : buttons.front());
    box.setEscapeButton(escape);
}

ULONG MessageBoxAnswer(int button, ULONG style) {
    switch (button) {
        case QMessageBox::Ok:
            return MBID_OK;
        case QMessageBox::Cancel:
            return MBID_CANCEL;
        case QMessageBox::Yes:
            return MBID_YES;
        case QMessageBox::No:
            return MBID_NO;
        case QMessageBox::Save:
            return MBID_SAVE;
        case QMessageBox::Discard:
            return MBID_DISCARD;
        default:
            break;
    }
    // These answers must agree with the Escape buttons chosen in PrepareMessageBox.
    switch (style & kButtonKinds) {
        case MB_YESNO:
            return MBID_NO;
        case MB_OKCANCEL:
        case MB_SAVEDISCARDCANCEL:
            return MBID_CANCEL;
        default:
            return MBID_OK;
    }
}

}  // namespace tollvane
