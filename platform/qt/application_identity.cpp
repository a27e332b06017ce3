/*
 * Gives Qt two fixed names, the application's and that of its desktop file.
 */
#include "platform/qt/application_identity.h"

#include <QGuiApplication>

namespace tollvane {

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Tollvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tollvane"));
}

}  // namespace tollvane
