// The file dialog, starting a program and centring a window.

#include <string>
#include <vector>

#include "kit/desktop_helpers.h"
#include "kit/dispatch.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using DesktopHelpersTest = FrameTest;

TEST_F(DesktopHelpersTest, SelectFileDialogTakesTheChosenNameThatFits) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::size_t size;
        bool chosen;
        std::string buffer;  // afterwards
    };
    const std::vector<Case> cases = {
        {"chosen", std::string("D:\\OS2\\CONFIG.SYS"), 144, true, "D:\\OS2\\CONFIG.SYS"},
        {"cancelled", std::nullopt, 144, false, "CONFIG.*"},
        // 9 characters and the terminator fill a buffer of 10; one more would be cut.
        {"fills the buffer", std::string("C:\\ABC.SY"), 10, true, "C:\\ABC.SY"},
        {"too long for the buffer", std::string("C:\\ABC.SYS"), 10, false, "CONFIG.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver_.AnswerFile(c.answer);
        // The buffer goes both ways: it holds the name the dialog starts with and receives the
        // chosen one. When the call returns false it must still hold the starting name.
        std::string buffer = "CONFIG.*";
        EXPECT_EQ(
            SelectFileDialog(HWND_DESKTOP, "Select CONFIG.SYS", buffer, c.size, FDS_OPEN_DIALOG),
            c.chosen);
        EXPECT_EQ(buffer, c.buffer);
        // The request is recorded in all four cases, also when the answer is too long: the size is
        // checked against the answer, after the dialog has been shown.
        ASSERT_FALSE(driver_.FileRequests().empty());
        EXPECT_EQ(driver_.FileRequests().back().title, "Select CONFIG.SYS");
        EXPECT_EQ(driver_.FileRequests().back().initial, "CONFIG.*");
    }
}

TEST_F(DesktopHelpersTest, StartProgramSplitsAtTheFirstBlank) {
    struct Case {
        std::string commandLine;
        std::string program;
        std::string parameters;
    };
    const std::vector<Case> cases = {
        {"E.EXE C:\\CONFIG.SYS", "E.EXE", "C:\\CONFIG.SYS"},
        {"E.EXE", "E.EXE", ""},
        {"E.EXE   C:\\MY FILES\\A.TXT  ", "E.EXE", "C:\\MY FILES\\A.TXT"},
        {"E.EXE\tD:\\AUTOEXEC.BAT", "E.EXE", "D:\\AUTOEXEC.BAT"},
        {"E.EXE ", "E.EXE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // The fixture gathers the started sessions, so the list is emptied to make entry 0 the one
        // of this case.
        sessions_.clear();
        // The first blank or tab ends the program name. Blanks around the rest are dropped but
        // those inside stay, so "E.EXE   C:\MY FILES\A.TXT  " passes on "C:\MY FILES\A.TXT".
        EXPECT_TRUE(StartProgram(c.commandLine));
        ASSERT_EQ(sessions_.size(), 1u);
        EXPECT_EQ(sessions_[0].program, c.program);
        EXPECT_EQ(sessions_[0].parameters, c.parameters);
    }
}

TEST_F(DesktopHelpersTest, StartProgramReportsAFailedStart) {
    sessionResult_ = ERROR_FILE_NOT_FOUND;
    EXPECT_FALSE(StartProgram("E.EXE C:\\CONFIG.SYS"));
    // The start was tried once and not repeated; only the return value tells the caller that it
    // failed.
    EXPECT_EQ(sessions_.size(), 1u);
}

// Everything but WM_INITDLG falls through to the default dialog handling. The zero row is needed
// to end the scan of the table.
const MessageRow QuietMessages[] = {{WM_INITDLG, AnswerZero}, {0, nullptr}};

MRESULT QuietDialog(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(QuietMessages, window, message, mp1, mp2);
}

TEST_F(DesktopHelpersTest, CentreWindowSplitsTheSpareRoomAndKeepsTheSize) {
    // One window serves both cases, so the second also shows that the result does not depend on
    // where the first left the window.
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, QuietDialog, NULLHANDLE, 15, nullptr);
    const tollvane::WindowSnapshot before = tollvane::SnapshotWindow(dialog);
    ASSERT_GT(before.cx, 0);
    ASSERT_GT(before.cy, 0);

    struct Case {
        const char* name;
        LONG extraWidth, extraHeight;  // screen size minus window size
        LONG x, y;
    };
    // A window larger than the screen hangs over both sides by half the excess, rounded
    // toward zero.
    for (const Case& c : {Case{"smaller than the screen", 301, 100, 150, 50},
                          Case{"larger than the screen", -201, -51, -100, -25}}) {
        SCOPED_TRACE(c.name);
        // The screen is sized from the window, so the expected position does not depend on the
        // dialog's own size. With 301 spare, x is 301 / 2 = 150; with -201 it is -100, as integer
        // division drops the fraction.
        display_.SetScreenSize({before.cx + c.extraWidth, before.cy + c.extraHeight});
        CentreWindow(dialog);
        const tollvane::WindowSnapshot after = tollvane::SnapshotWindow(dialog);
        EXPECT_EQ(after.x, c.x);
        EXPECT_EQ(after.y, c.y);
        EXPECT_EQ(after.cx, before.cx);
        EXPECT_EQ(after.cy, before.cy);
    }
}

}  // namespace
}  // namespace frame_test
