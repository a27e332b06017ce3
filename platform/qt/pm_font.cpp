#include "platform/qt/pm_font.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

namespace tollvane {

namespace {

struct FontName {
    int points = kTemplateNormalPoints;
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

// Characters of very different widths in a proportional face.
constexpr const char* kWidthSamples = "iWl.M0";

// The desktop's fixed font, asked for so that any desktop answers with one: the system's fixed
// font, with the hints that make the font matching prefer a fixed-pitch face. Where that still
// gives a proportional face, the first installed face that draws every character with one
// width is taken (the faces that say they are fixed-pitch first); with none, the system's.
QFont FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (DrawsFixedPitch(font)) {
        return font;
    }
    QStringList sayFixed, others;
    for (const QString& family : QFontDatabase::families()) {
        (QFontDatabase::isFixedPitch(family) ? sayFixed : others).append(family);
    }
    for (const QString& family : sayFixed + others) {
        QFont candidate(family);
        candidate.setStyleHint(QFont::TypeWriter);
        candidate.setFixedPitch(true);
        if (DrawsFixedPitch(candidate)) {
            return candidate;
        }
    }
    return font;
}

}  // namespace

double DesktopTextScale() {
    // The application's font is the desktop's (its theme's, or what the user chose there). A
    // font given in pixels rather than points is asked for its size as drawn.
    const QFont desktop = QGuiApplication::font();
    const double points =
        desktop.pointSizeF() > 0.0 ? desktop.pointSizeF() : QFontInfo(desktop).pointSizeF();
    return points > 0.0 ? points / kTemplateNormalPoints : 1.0;
}

double SmallestFittingPoints() {
    return kSmallestFittingShare * kTemplateNormalPoints * DesktopTextScale();
}

// Measured rather than asked: a face drawn fixed-pitch does not always say so of itself.
bool DrawsFixedPitch(const QFont& font) {
    const QFontMetricsF metrics(font);
    const QString samples = QString::fromLatin1(kWidthSamples);
    const qreal width = metrics.horizontalAdvance(samples.front());
    for (const QChar c : samples) {
        if (metrics.horizontalAdvance(c) != width) {
            return false;
        }
    }
    return width > 0;
}

QFont DesktopFont(const std::string& presentationFont) {
    const FontName name = ParseFontName(presentationFont);
    QFont font;
    if (FaceIs(name.face, {"Courier", "System Monospaced", "System VIO"})) {
        font = FixedPitchFont();
    } else if (FaceIs(name.face, {"Tms Rmn", "Times New Roman", "Times New Roman MT 30"})) {
        font = QFont(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSizeF(name.points * DesktopTextScale());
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
    const double smallest = SmallestFittingPoints();
    while (metrics.horizontalAdvance(text) > width && fitting.pointSizeF() > smallest) {
        fitting.setPointSizeF(std::max(smallest, fitting.pointSizeF() - 0.5));
        metrics = QFontMetrics(fitting);
    }
    return fitting;
}

}  // namespace tollvane
