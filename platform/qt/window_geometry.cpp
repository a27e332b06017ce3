/*
 * Keeps the last place of a window in an INI file, in one group for each template id.
 * StoreWindowPlace writes the values that StoredWindowPlace reads back, so the key names in the
 * two must stay the same. They share no state but the file.
 */
#include "platform/qt/window_geometry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tollvane {

namespace {

// Template 100 gives "window100"; windows of one template share a group, and the last one stored
// wins.
QString Group(ULONG templateId) {
    return QStringLiteral("window%1").arg(templateId);
}

}  // namespace

QString WindowGeometryFile() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("tollvane/desktop.ini"));
}

std::optional<WindowPlace> StoredWindowPlace(ULONG templateId) {
    QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
    settings.beginGroup(Group(templateId));
    WindowPlace place;
    place.size = settings.value(QStringLiteral("size")).toSize();
    place.position = settings.value(QStringLiteral("position")).toPoint();
    place.maximised = settings.value(QStringLiteral("maximised"), false).toBool();
    // A missing size reads as -1 by -1, which is not valid; 0 by 300 is valid but empty. A missing
    // position reads as (0, 0) and does not reject the place.
    if (!place.size.isValid() || place.size.isEmpty()) {
        return std::nullopt;
    }
    return place;
}

void StoreWindowPlace(ULONG templateId, const WindowPlace& place) {
    QDir().mkpath(QFileInfo(WindowGeometryFile()).absolutePath());
    QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
    settings.beginGroup(Group(templateId));
    // What an older version kept in its place.
    settings.remove(QStringLiteral("geometry"));
    settings.setValue(QStringLiteral("size"), place.size);
    settings.setValue(QStringLiteral("position"), place.position);
    settings.setValue(QStringLiteral("maximised"), place.maximised);
    settings.endGroup();
    settings.sync();
}

}  // namespace tollvane
