#include "platform/qt/program_icon.h"

#include <QPixmap>

namespace {

// The icon's picture, compiled in from its XPM source (which is C).
#include "resources/icon/tollvane.xpm"

}  // namespace

namespace tollvane {

QIcon ProgramIcon() {
    return QIcon(QPixmap(tollvane_icon));
}

}  // namespace tollvane
