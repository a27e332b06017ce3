#pragma once
// The fonts of the templates ("10.Helv": points, a dot, the face name) as desktop fonts, and the
// dialog units that a font gives: a quarter of its average character width across, an eighth
// of its height up. The templates count their points in Presentation Manager's normal dialog
// font, 10 points: a template's 10 points are the desktop's own font size, and every other
// size keeps its proportion to it, so that windows, their controls and the units they are laid
// out in grow with the text size the user chose for the desktop.

#include <string>

#include <QFont>
#include <QString>

namespace tollvane {

// The size of the templates' normal font, in points.
inline constexpr int kTemplateNormalPoints = 10;

// The desktop's font size as a share of the templates' normal size (1.5 for a 15-point desktop
// font).
double DesktopTextScale();

// Helv and the other proportional faces become the desktop's sans-serif, Courier its fixed
// font, Tms Rmn a serif; at the points given (10 when the text names none), scaled by
// DesktopTextScale. Courier is a fixed-pitch face whenever one is installed, whatever the
// desktop names as its fixed font.
QFont DesktopFont(const std::string& presentationFont);

// True when the font draws characters as different as "i" and "W" with one width, whether or
// not its face says it is fixed-pitch (not all fixed-pitch faces say so).
bool DrawsFixedPitch(const QFont& font);

struct DialogUnits {
    double x = 1.0;
    double y = 1.0;
};
DialogUnits DialogUnitsOf(const QFont& font);

// The smallest size that a text is drawn at when it is too wide for its place: seven tenths of
// the normal size, in points.
inline constexpr double kSmallestFittingShare = 0.7;
double SmallestFittingPoints();

// `font`, made smaller in steps of half a point until `text` fits in `width` pixels or the
// smallest size (SmallestFittingPoints) is reached; `font` itself when the text fits. Texts whose
// place the templates measured for Presentation Manager's narrower fonts so show whole before they
// are cut.
QFont FontToFit(const QFont& font, const QString& text, int width);

}  // namespace tollvane
