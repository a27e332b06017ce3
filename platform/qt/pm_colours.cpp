#include "platform/qt/pm_colours.h"

#include <algorithm>
#include <array>

#include "platform/pm.h"

namespace tollvane {

namespace {

// The indexes of the default palette that are greys rather than colours.
constexpr LONG kWhite = -2;
constexpr LONG kBlack = -1;
constexpr LONG kBackground = 0;
constexpr LONG kNeutral = 7;
constexpr LONG kDarkGray = 8;

// How much darker CLR_PALEGRAY is than the desktop's window colour: the window colour of Qt's
// own light palette (#efefef) becomes Presentation Manager's pale grey (#cccccc).
constexpr int kPaleGrayDarker = 117;

// The least lightness (of 255) of a colour drawn on a dark background.
constexpr int kLeastLightnessOnDark = 170;

bool IsDark(const QColor& colour) {
    return colour.lightness() < 128;
}

}  // namespace

QColor Blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
    if (!IsDark(background) || colour.lightness() >= kLeastLightnessOnDark) {
        return colour;
    }
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), kLeastLightnessOnDark).toRgb();
}

std::optional<QColor> ColourOfIndex(LONG index, const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    switch (index) {
        case kWhite:
        case kBackground:
            return palette.color(QPalette::Base);
        case kBlack:
        case kNeutral:
            return palette.color(QPalette::WindowText);
        case CLR_PALEGRAY:
            // In whole steps of the eight-bit colour, as Presentation Manager's #cccccc is.
            return QColor(window.darker(kPaleGrayDarker).rgb());
        case kDarkGray:
            return palette.color(QPalette::Dark);
        default:
            break;
    }
    // CLR_BLUE (1) to CLR_BROWN (14), less the greys above.
    static const std::array<QColor, 14> colours = {
        QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(255, 0, 255), QColor(0, 255, 0),
        QColor(0, 255, 255), QColor(255, 255, 0), QColor(0, 0, 0),     QColor(128, 128, 128),
        QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(128, 0, 128), QColor(0, 128, 0),
        QColor(0, 128, 128), QColor(128, 128, 0),
    };
    if (index < 1 || index > static_cast<LONG>(colours.size())) {
        return std::nullopt;
    }
    return ReadableOn(colours[static_cast<std::size_t>(index - 1)], window);
}

std::optional<QColor> ColourOfName(const std::string& name, const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    if (name == "blue") {
        return ReadableOn(QColor(0, 0, 255), window);
    }
    if (name == "black") {
        return palette.color(QPalette::WindowText);
    }
    if (name == "red") {
        return ReadableOn(QColor(255, 0, 0), window);
    }
    return std::nullopt;
}

}  // namespace tollvane
