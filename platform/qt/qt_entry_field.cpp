#include "platform/qt/qt_entry_field.h"

#include "platform/pm.h"
#include "platform/qt/cp850_codec.h"
#include "platform/windows/user_actions.h"

namespace tollvane {

void ReportTypedText(ControlHost& host, HWND handle, QLineEdit& field,
                     TypedTextValidator& validator, const QString& text) {
    if (host.ShowingChange()) {
        return;
    }
    const std::optional<std::string> bytes = ToCp850(text);
    if (!bytes) {
        // The validator keeps such characters out; should one slip in, the field goes back to
        // the program's text rather than hand on an altered one.
        ShowFieldText(field, validator, SnapshotWindow(handle).text);
        return;
    }
    validator.SetCurrentLength(text.size());
    host.UserAction([handle, &bytes] { UserTypeText(handle, *bytes); });
}

void ShowFieldText(QLineEdit& field, TypedTextValidator& validator, const std::string& text) {
    const QString shown = FromCp850(text);
    validator.SetCurrentLength(shown.size());
    if (field.text() != shown) {
        field.setText(shown);
        // A text that the program sets shows from its start: a path longer than the field
        // shows its drive and first directories, not only its last name.
        field.setCursorPosition(0);
    }
}

QtEntryField::QtEntryField(HWND handle, ControlHost& host, QWidget* parent)
    : QLineEdit(parent), WindowViewWidget(handle, host), validator_(new TypedTextValidator(this)) {
    setValidator(validator_);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Typed(text); });
}

void QtEntryField::Typed(const QString& text) {
    ReportTypedText(Host(), Handle(), *this, *validator_, text);
}

void QtEntryField::ShowChange(const WindowSnapshot& window, WindowChange change) {
    switch (change) {
        case WindowChange::Text:
            ShowFieldText(*this, *validator_, window.text);
            break;
        case WindowChange::TextLimit:
            validator_->SetLimit(window.textLimit);
            break;
        case WindowChange::Style:
            setReadOnly((window.style & ES_READONLY) != 0);
            break;
        default:
            break;
    }
}

}  // namespace tollvane
