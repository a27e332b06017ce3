#pragma once
// Message boxes as the program styles them: its title and text, the buttons of the style (OK;
// OK and Cancel; Yes and No; Save, Discard and Cancel) with the default button that its
// MB_DEFBUTTONn names (else the first), the icon of the style (error, warning, question,
// information); movable, modal to their owner.

#include <string>

#include <QMessageBox>

#include "platform/os2_types.h"

namespace tollvane {

// The text of a box as it is shown: decoded from code page 850, with a place to break the line
// after each path separator, so that a long path wraps at its separators rather than running
// off the box.
QString WrappableText(const std::string& text);

void PrepareMessageBox(QMessageBox& box, const std::string& text, const std::string& title,
                       ULONG style);

// The program's answer (MBID_OK, MBID_CANCEL, MBID_YES, MBID_NO, MBID_SAVE, MBID_DISCARD) for
// the button that ended the box. A box left without a button (closed by the window manager, or
// not shown because the program is being ended) answers as its Escape button would: No,
// Cancel, or OK for a box that has only OK.
ULONG MessageBoxAnswer(int button, ULONG style);

}  // namespace tollvane
