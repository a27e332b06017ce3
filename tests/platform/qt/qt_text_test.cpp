// Texts between the program and the desktop: code page 850, mnemonics, fonts and dialog units.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

#include "platform/qt/cp850_codec.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/pm_font.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_status_line.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

TEST(Cp850Test, EveryByteDecodesToItsOwnCharacterAndBack) {
    std::string bytes;
    for (int value = 0; value <= 0xFF; ++value) {
        bytes.push_back(static_cast<char>(value));
    }
    const QString text = FromCp850(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp850(text), bytes);
    // A few characters of the code page, as the OS/2 system shows them.
    EXPECT_EQ(text.at(0x41), QChar(u'A'));
    EXPECT_EQ(text.at(0x81), QChar(0x00FC));  // ü
    EXPECT_EQ(text.at(0x9B), QChar(0x00F8));  // ø
    EXPECT_EQ(text.at(0xC9), QChar(0x2554));  // box drawing
    EXPECT_EQ(text.at(0xD5), QChar(0x0131));  // dotless i
    EXPECT_EQ(text.at(0xE1), QChar(0x00DF));  // ß
}

TEST(Cp850Test, CharactersOutsideTheCodePageCannotBeEncoded) {
    for (const QString& text : {QStringLiteral("\u20AC"), QStringLiteral("A\u0100B"),
                                QStringLiteral("\u6F22"), QString::fromUcs4(U"\U0001F600")}) {
        EXPECT_FALSE(ToCp850(text).has_value()) << text.toStdString();
        EXPECT_FALSE(FitsCp850(text));
    }
    EXPECT_EQ(ToCp850(QStringLiteral("C:\\\u00C4RGER")), "C:\\\x8ERGER");
}

TEST(MnemonicTest, TildeMarksTheMnemonicAndAmpersandsShowAsThemselves) {
    struct Case {
        std::string text;
        QString label;
        std::optional<QChar> letter;
    };
    const std::vector<Case> cases = {
        {"~Save", QStringLiteral("&Save"), QChar('S')},
        {"E~xit", QStringLiteral("E&xit"), QChar('X')},
        {"Save & ~quit", QStringLiteral("Save && &quit"), QChar('Q')},
        {"Restart", QStringLiteral("Restart"), std::nullopt},
        {"~a~b", QStringLiteral("&a~b"), QChar('A')},
        {"end~", QStringLiteral("end~"), std::nullopt},
        {"DOS~Key \x84", QStringLiteral("DOS&Key \u00E4"), QChar('K')},
        {"~\x84rger", QStringLiteral("&\u00E4rger"), QChar(0x00C4)},
        {"", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MnemonicLabel(c.text), c.label) << c.text;
        EXPECT_EQ(MnemonicLetter(c.text), c.letter) << c.text;
    }
}

// Whether the font draws characters as different as "i" and "W" with one width: what a
// fixed-pitch face does, whether or not it says so of itself.
bool SameWidths(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QChar(u'i'));
    return width > 0 && metrics.horizontalAdvance(QChar(u'W')) == width &&
           metrics.horizontalAdvance(QChar(u'.')) == width &&
           metrics.horizontalAdvance(QChar(u'M')) == width;
}

TEST(DialogUnitTest, TemplateFontsBecomeDesktopFontsAndTheirDialogUnits) {
    // A template's 10 points are the desktop's own size; other sizes keep their proportion.
    const double desktop = QApplication::font().pointSizeF();
    const QFont helv10 = DesktopFont("10.Helv");
    const QFont helv8 = DesktopFont("8.Helv");
    EXPECT_DOUBLE_EQ(helv10.pointSizeF(), desktop);
    EXPECT_DOUBLE_EQ(helv8.pointSizeF(), desktop * 0.8);
    EXPECT_DOUBLE_EQ(DesktopFont("").pointSizeF(), desktop);

    // Courier is drawn fixed-pitch on any machine that has a fixed-pitch face, whichever face
    // its desktop calls "monospace" (some of them do not say they are fixed-pitch).
    const QFont courier = DesktopFont("10.Courier");
    EXPECT_DOUBLE_EQ(courier.pointSizeF(), desktop);
    const QStringList families = QFontDatabase::families();
    const bool fixedFaceInstalled =
        std::any_of(families.begin(), families.end(),
                    [](const QString& family) { return SameWidths(QFont(family)); });
    if (fixedFaceInstalled) {
        EXPECT_TRUE(SameWidths(courier)) << courier.family().toStdString();
    }
    EXPECT_EQ(DrawsFixedPitch(courier), SameWidths(courier));
    EXPECT_EQ(DrawsFixedPitch(helv10), SameWidths(helv10));

    const QFontMetricsF metrics(helv10);
    const DialogUnits units = DialogUnitsOf(helv10);
    EXPECT_DOUBLE_EQ(units.x, metrics.averageCharWidth() / 4.0);
    EXPECT_DOUBLE_EQ(units.y, metrics.height() / 8.0);
    EXPECT_LT(DialogUnitsOf(helv8).y, units.y);
}

using DialogUnitScaleTest = DisplayTest;

TEST_F(DialogUnitScaleTest, WindowsAreLaidOutInTheDialogsFontUnits) {
    const HWND dialog = Load(R"(
dialog 920 "Units" 0 0 100 50 titlebar font="10.Helv"
control pushbutton 1 10 10 40 14 "OK" tabstop group font="8.Helv"
)");
    const DialogUnits units = DialogUnitsOf(DesktopFont("10.Helv"));
    const WindowSnapshot button = SnapshotWindow(WinWindowFromID(dialog, 1));
    // Positions count in the dialog's font, whatever the control's own font.
    EXPECT_EQ(button.x, std::lround(10 * units.x));
    EXPECT_EQ(button.cx, std::lround(40 * units.x));
    EXPECT_EQ(button.cy, std::lround(14 * units.y));
    EXPECT_DOUBLE_EQ(Display().WidgetFor(WinWindowFromID(dialog, 1))->font().pointSizeF(),
                     DesktopFont("8.Helv").pointSizeF());
}

// The desktop's font for the length of a test.
class DesktopFontScope {
  public:
    explicit DesktopFontScope(double points) : before_(QApplication::font()) {
        QFont font = before_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~DesktopFontScope() { QApplication::setFont(before_); }
    DesktopFontScope(const DesktopFontScope&) = delete;
    DesktopFontScope& operator=(const DesktopFontScope&) = delete;

  private:
    QFont before_;
};

TEST_F(DialogUnitScaleTest, ALargerDesktopFontEnlargesTheWindowsTheirTextAndTheirStatusLine) {
    const char* const text = R"(
dialog 921 "Units" 0 0 100 50 titlebar sizeborder font="10.Helv"
control pushbutton 1 10 10 40 14 "OK" tabstop group font="8.Helv"
)";
    struct Shown {
        double buttonPoints;
        double statusPoints;
        int buttonWidth;
        QSize window;
    };
    auto show = [&] {
        const HWND dialog = Load(text);
        TvSetStatusText(dialog, TVSL_FILES, "CONFIG.SYS");
        QCoreApplication::processEvents();
        auto* window = dynamic_cast<QtDialogWindow*>(Display().WidgetFor(dialog));
        const Shown shown{Display().WidgetFor(WinWindowFromID(dialog, 1))->font().pointSizeF(),
                          window->StatusLine()->PartLabel(TVSL_FILES)->font().pointSizeF(),
                          SnapshotWindow(WinWindowFromID(dialog, 1)).cx, window->size()};
        WinDestroyWindow(dialog);
        return shown;
    };
    Shown normal{}, large{};
    {
        const DesktopFontScope desktop(10);
        normal = show();
    }
    {
        const DesktopFontScope desktop(15);
        large = show();
    }
    EXPECT_DOUBLE_EQ(normal.buttonPoints, 8);
    EXPECT_DOUBLE_EQ(large.buttonPoints, 12);
    EXPECT_DOUBLE_EQ(normal.statusPoints, 10);
    EXPECT_DOUBLE_EQ(large.statusPoints, 15);
    // The dialog units, and so every control and the window, grow with the text.
    EXPECT_GT(large.buttonWidth, normal.buttonWidth * 13 / 10);
    EXPECT_GT(large.window.width(), normal.window.width() * 13 / 10);
    EXPECT_GT(large.window.height(), normal.window.height() * 13 / 10);
}

}  // namespace
}  // namespace tollvane::qt_test
