#include "platform/qt/qt_message_box.h"

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"

namespace tollvane {

namespace {

constexpr ULONG kButtonKinds = 0x000F;
constexpr ULONG kIconKinds = 0x00F0;

}  // namespace

void PrepareMessageBox(QMessageBox& box, const std::string& text, const std::string& title,
                       ULONG style) {
    box.setWindowTitle(FromCp850(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(FromCp850(text));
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
    switch (style & kButtonKinds) {
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MB_SAVEDISCARDCANCEL:
            // The desktop's own buttons, with its texts, mnemonics and order.
            box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Save);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
    }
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
