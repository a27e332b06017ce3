#pragma once
// What a screen reader says of a control: its name and, where the help tells of it, its
// description. A control that shows a text of its own (a push button, check box, radio button,
// static text) is named by that text, its mnemonic mark removed, as the desktop names it. An
// entry field, combo box or list box is named by its label: the static text that stands before
// it in the template with no other control between them, else the group box that frames it.
// The description is the first paragraph of the help panel of the control's dialog (the panel
// with its template's number) under the subheading that names the control ("## COMSPEC" for
// the field labelled "COMSPEC:"; a subheading may name several controls, "## Max. Age, Disk
// Idle, Buffer Idle").

#include <optional>
#include <string>

#include <QString>

#include "platform/os2_types.h"
#include "platform/qt/help_library.h"

namespace tollvane {

// The label's text that names `control` (without its mnemonic mark), or "" when the control
// names itself or has no label.
QString LabelName(HWND control);

// The name a screen reader gives `control`: its own text or its label's, without the mnemonic
// mark.
QString AccessibleNameOf(HWND control);

// The help's paragraph about the control named `name` in panel `panel`; nullopt when the panel
// has no subheading for it.
std::optional<QString> HelpDescription(const HelpLibrary& library, ULONG panel,
                                       const QString& name);

}  // namespace tollvane
