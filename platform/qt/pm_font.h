#pragma once
// The fonts of the templates ("10.Helv": points, a dot, the face name) as desktop fonts, and the
// dialog units that a font gives: a quarter of its average character width across, an eighth
// of its height up.

#include <string>

#include <QFont>

namespace tollvane {

// Helv and the other proportional faces become the desktop's sans-serif, Courier its fixed
// font, Tms Rmn a serif; at the points given (10 when the text names none).
QFont DesktopFont(const std::string& presentationFont);

struct DialogUnits {
    double x = 1.0;
    double y = 1.0;
};
DialogUnits DialogUnitsOf(const QFont& font);

}  // namespace tollvane
