#pragma once
// The colour indexes of Presentation Manager's default palette (CLR_BLUE, CLR_PALEGRAY...) and
// the colour names of the templates ("blue"), as desktop colours. Every colour follows the
// desktop's palette, so that a dark theme is as readable as a light one: the greys are the
// palette's own (CLR_PALEGRAY, the face of Presentation Manager's dialogs, is a shade darker
// than the palette's window colour), and the colours keep their hue but are lightened where the
// palette's background is dark. On a light palette they are Presentation Manager's colours.

#include <optional>
#include <string>

#include <QColor>
#include <QPalette>

#include "platform/os2_types.h"

namespace tollvane {

// nullopt for an index that the default palette does not have.
std::optional<QColor> ColourOfIndex(LONG index, const QPalette& palette);

// nullopt for "" (the default colour) and for a name that no template uses. "black" is the
// palette's text colour.
std::optional<QColor> ColourOfName(const std::string& name, const QPalette& palette);

// `colour` as it can be read on `background`: itself on a light background, lighter (same hue)
// on a dark one.
QColor ReadableOn(const QColor& colour, const QColor& background);

// `share` of the way from `from` to `to` (0: `from`, 1: `to`).
QColor Blend(const QColor& from, const QColor& to, double share);

}  // namespace tollvane
