// The default button of a message box on the desktop: the one that the style's MB_DEFBUTTONn
// names among its buttons, which has the focus and which Enter presses; Escape keeps answering
// as before. The headless display records the same default for the same style.

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/headless_display.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Puts a table of message box styles through the desktop display twice each, once with Enter and
// once with Escape, and compares what TvMessageBoxDetail answers. The test hook receives the box,
// shows it, sends the key and returns the standard button that this clicked, from which the answer
// follows. Each style is then given to DefaultButtonAnswer, so the headless display has to name
// the same default as the key press found.
const char* const kOwner = R"(
dialog 902 "Owner" 80 80 200 60 titlebar sysmenu dlgborder font="10.Helv"
control pushbutton 1 10 6 40 14 "OK" tabstop group default
)";

using MessageBoxDefaultTest = DisplayTest;

TEST_F(MessageBoxDefaultTest, EnterPressesTheButtonThatTheStyleNamesAndEscapeStaysAsItWas) {
    struct Case {
        const char* what;
        ULONG style;
        ULONG enter;   // what Enter answers
        ULONG escape;  // what Escape answers
    };
    // A default beyond the buttons present falls back to the first one: MB_DEFBUTTON3 on Yes and
    // No expects Yes for Enter, while Escape still expects No.
    const std::vector<Case> cases = {
        {"Yes and No", MB_YESNO | MB_ICONQUESTION, MBID_YES, MBID_NO},
        {"Yes and No, No the default", MB_YESNO | MB_WARNING | MB_DEFBUTTON2, MBID_NO, MBID_NO},
        {"OK and Cancel, Cancel the default", MB_OKCANCEL | MB_DEFBUTTON2, MBID_CANCEL,
         MBID_CANCEL},
        {"Save, Discard, Cancel", MB_SAVEDISCARDCANCEL, MBID_SAVE, MBID_CANCEL},
        {"Save, Discard, Cancel, Discard the default", MB_SAVEDISCARDCANCEL | MB_DEFBUTTON2,
         MBID_DISCARD, MBID_CANCEL},
        {"Save, Discard, Cancel, Cancel the default", MB_SAVEDISCARDCANCEL | MB_DEFBUTTON3,
         MBID_CANCEL, MBID_CANCEL},
        {"OK alone, a default beyond its buttons", MB_OK | MB_ERROR | MB_DEFBUTTON2, MBID_OK,
         MBID_OK},
        {"Yes and No, a default beyond its buttons", MB_YESNO | MB_DEFBUTTON3, MBID_YES, MBID_NO},
    };
    const HWND owner = Load(kOwner);
    Display().WidgetFor(owner)->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            bool focusOnDefault = false;
            Display().SetTestHook(
                {[&](QMessageBox& box) {
                     box.show();
                     QApplication::processEvents();
                     // The focus is read before the key goes out, because the key ends the box.
                     focusOnDefault =
                         box.focusWidget() != nullptr && box.focusWidget() == box.defaultButton();
                     PressKey(&box, key);
                     // The answer is taken from the button that the key really clicked; a key that
                     // clicked none would give NoButton here and not the expected answer.
                     return static_cast<int>(box.standardButton(box.clickedButton()));
                 },
                 nullptr});
            const ULONG answer = TvMessageBoxDetail(HWND_DESKTOP, owner, "Continue?", "Question",
                                                    "the detail", 0, c.style);
            EXPECT_EQ(answer, key == Qt::Key_Return ? c.enter : c.escape)
                << (key == Qt::Key_Return ? "Enter" : "Escape");
            if (key == Qt::Key_Return) {
                EXPECT_TRUE(focusOnDefault) << "the default button has the focus";
            }
        }
        EXPECT_EQ(DefaultButtonAnswer(c.style), c.enter) << "the headless display's record";
    }
}

}  // namespace
}  // namespace tollvane::qt_test
