#include "platform/qt/pm_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>

namespace tollvane {

namespace {

constexpr int kDefaultPoints = 10;

struct FontName {
    int points = kDefaultPoints;
    std::string face;
};

FontName ParseFontName(const std::string& text) {
    FontName name;
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) {
        name.face = text;
        return name;
    }
    int points = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || points > 1000) {
            points = 0;
            break;
        }
        points = points * 10 + (c - '0');
    }
    if (points > 0) {
        name.points = points;
    }
    name.face = text.substr(dot + 1);
    return name;
}

bool FaceIs(const std::string& face, std::initializer_list<const char*> names) {
    const QString wanted = QString::fromStdString(face).trimmed();
    for (const char* name : names) {
        if (wanted.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

QFont DesktopFont(const std::string& presentationFont) {
    const FontName name = ParseFontName(presentationFont);
    QFont font;
    if (FaceIs(name.face, {"Courier", "System Monospaced", "System VIO"})) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (FaceIs(name.face, {"Tms Rmn", "Times New Roman", "Times New Roman MT 30"})) {
        font = QFont(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(name.points);
    return font;
}

DialogUnits DialogUnitsOf(const QFont& font) {
    const QFontMetricsF metrics(font);
    DialogUnits units;
    units.x = metrics.averageCharWidth() / 4.0;
    units.y = metrics.height() / 8.0;
    if (units.x <= 0.0) {
        units.x = 1.0;
    }
    if (units.y <= 0.0) {
        units.y = 1.0;
    }
    return units;
}

QFont FontToFit(const QFont& font, const QString& text, int width) {
    QFont fitting = font;
    QFontMetrics metrics(fitting);
    while (metrics.horizontalAdvance(text) > width &&
           fitting.pointSizeF() - 0.5 >= kSmallestFittingPoints) {
        fitting.setPointSizeF(fitting.pointSizeF() - 0.5);
        metrics = QFontMetrics(fitting);
    }
    return fitting;
}

}  // namespace tollvane
