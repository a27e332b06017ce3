#pragma once
// Where a sizable top-level window stood and how large it was when it last closed, so that it
// comes back there at the next start. It is the desktop's own memory, kept in the desktop's
// configuration directory ($XDG_CONFIG_HOME/tollvane/desktop.ini, else
// ~/.config/tollvane/desktop.ini), never in the program's profile.

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/os2_types.h"

namespace tollvane {

// The file that holds the geometries.
QString WindowGeometryFile();

// The geometry last stored for the window of template `templateId`, as QWidget::saveGeometry
// gave it; nullopt when none was stored.
std::optional<QByteArray> StoredWindowGeometry(ULONG templateId);
void StoreWindowGeometry(ULONG templateId, const QByteArray& geometry);

}  // namespace tollvane
