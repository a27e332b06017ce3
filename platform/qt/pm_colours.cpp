/*
 * Looks up palette indexes in a fixed table and colour names by exact comparison, answering
 * nullopt instead of a substitute colour when there is no match.
 */
#include "platform/qt/pm_colours.h"

#include <array>

namespace tollvane {

std::optional<QColor> ColourOfIndex(LONG index) {
    // CLR_WHITE (-2), CLR_BLACK (-1), then CLR_BACKGROUND (0) to CLR_PALEGRAY (15).
    static const std::array<QColor, 18> colours = {
        QColor(255, 255, 255), QColor(0, 0, 0),       QColor(255, 255, 255), QColor(0, 0, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 255, 0),   QColor(0, 0, 0),       QColor(128, 128, 128), QColor(0, 0, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 128, 0),   QColor(204, 204, 204),
    };
    // Shifts the lowest index, -2, to slot 0, so CLR_PALEGRAY (15) lands on 17, the last of the 18
    // entries; the table's order must follow the indexes.
    const LONG position = index + 2;
    if (position < 0 || position >= static_cast<LONG>(colours.size())) {
        return std::nullopt;
    }
    return colours[static_cast<std::size_t>(position)];
}

// Case matters: "Blue" finds nothing.
std::optional<QColor> ColourOfName(const std::string& name) {
    if (name == "blue") {
        return QColor(0, 0, 255);
    }
    if (name == "black") {
        return QColor(0, 0, 0);
    }
    if (name == "red") {
        return QColor(255, 0, 0);
    }
    // CreateControlWidget then leaves the widget's palette untouched.
    return std::nullopt;
}

}  // namespace tollvane
