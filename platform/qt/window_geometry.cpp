/*
 * Keeps window geometries as opaque byte arrays in one INI file, under a key built from the
 * template number, such as "window7/geometry" for 7. Reading and writing share the key and the
 * path, so what one stores the other finds.
 */
#include "platform/qt/window_geometry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tollvane {

namespace {

QString GeometryKey(ULONG templateId) {
    return QStringLiteral("window%1/geometry").arg(templateId);
}

}  // namespace

QString WindowGeometryFile() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("tollvane/desktop.ini"));
}

std::optional<QByteArray> StoredWindowGeometry(ULONG templateId) {
    const QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
    const QVariant value = settings.value(GeometryKey(templateId));
    // A missing key gives an invalid QVariant, which tells "never stored" from a stored empty
    // array.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toByteArray();
}

void StoreWindowGeometry(ULONG templateId, const QByteArray& geometry) {
    QDir().mkpath(QFileInfo(WindowGeometryFile()).absolutePath());
    QSettings settings(WindowGeometryFile(), QSettings::IniFormat);
    settings.setValue(GeometryKey(templateId), geometry);
    // Writes the file at once instead of waiting for Qt to do it.
    settings.sync();
}

}  // namespace tollvane
