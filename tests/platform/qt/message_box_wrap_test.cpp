// A long path in a message box wraps at its separators: the box's text has a break opportunity
// after every backslash and slash, and is otherwise the program's text, decoded.

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "platform/pm.h"
#include "platform/qt/qt_message_box.h"

namespace tollvane::qt_test {
namespace {

QString WithoutBreaks(QString text) {
    return text.remove(QChar(0x200B));
}

TEST(MessageBoxWrap, PathsBreakAtTheirSeparatorsAndKeepTheirCharacters) {
    const std::string path =
        "C:\\OS2\\BOOT\\A-VERY-LONG-DIRECTORY-NAME\\ANOTHER-ONE\\DRIVER.ADD "
        "(/home/user/.local/share/tollvane/drive_c/os2/boot): No space left on device";
    const QString shown = WrappableText(path);
    EXPECT_EQ(WithoutBreaks(shown), QString::fromLatin1(path.c_str()));
    EXPECT_EQ(shown.count(QChar(0x200B)), 13);  // 5 backslashes, 8 slashes
    EXPECT_TRUE(shown.contains(QStringLiteral("C:\\") + QChar(0x200B) + QStringLiteral("OS2")));
    EXPECT_EQ(WrappableText("Error writing entry to file."),
              QStringLiteral("Error writing entry to file."));
}

TEST(MessageBoxWrap, TheBoxShowsTheWrappableText) {
    QMessageBox box;
    PrepareMessageBox(box, "Unable to find C:\\OS2\\PMSHELL.EXE! Continue??", "WARNING",
                      MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(box.text(), WrappableText("Unable to find C:\\OS2\\PMSHELL.EXE! Continue??"));
    EXPECT_EQ(WithoutBreaks(box.text()),
              QStringLiteral("Unable to find C:\\OS2\\PMSHELL.EXE! Continue??"));
}

}  // namespace
}  // namespace tollvane::qt_test
