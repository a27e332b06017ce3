#pragma once
// An entry field: what the user types reaches the program as the field's new text; what the
// program sets shows without coming back.

#include <QLineEdit>

#include "platform/qt/typed_text_validator.h"
#include "platform/qt/window_view_widget.h"

namespace tollvane {

class QtEntryField : public QLineEdit, public WindowViewWidget {
  public:
    QtEntryField(HWND handle, ControlHost& host, QWidget* parent);

    void ShowChange(const WindowSnapshot& window, WindowChange change) override;
    int LeastHeight() const override { return sizeHint().height(); }

  private:
    void Typed(const QString& text);

    TypedTextValidator* validator_;
};

// Shared by the entry fields and the combo boxes: the typed text, in code page 850, to the
// program. `field` shows the program's text again when it cannot be encoded.
void ReportTypedText(ControlHost& host, HWND handle, QLineEdit& field,
                     TypedTextValidator& validator, const QString& text);

// Shows the program's text in `field`, from its start, unless it shows it already (the cursor
// then stays).
void ShowFieldText(QLineEdit& field, TypedTextValidator& validator, const std::string& text);

}  // namespace tollvane
