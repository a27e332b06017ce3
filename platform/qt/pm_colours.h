#pragma once
// The colour indexes of Presentation Manager's default palette (CLR_BLUE, CLR_PALEGRAY...) and
// the colour names of the templates ("blue"), as desktop colours.

#include <optional>
#include <string>

#include <QColor>

#include "platform/os2_types.h"

namespace tollvane {

// nullopt for an index that the default palette does not have.
std::optional<QColor> ColourOfIndex(LONG index);

// nullopt for "" (the default colour) and for a name that no template uses.
std::optional<QColor> ColourOfName(const std::string& name);

}  // namespace tollvane
