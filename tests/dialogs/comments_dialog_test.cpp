// The Insert comments dialog: dated remark lines at the top of both files.

#include <string>
#include <vector>

#include "dialogs/comments_dialog.h"
#include "kit/file_settings.h"
#include "platform/base/clock.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using tollvane::UserClick;
using tollvane::UserTypeText;

// Control ids within the dialog. Typing and reading back both address the entry fields by these
// numbers, so they must match the dialog's own.
constexpr ULONG CONFIG_FIELD = 3;
constexpr ULONG AUTOEXEC_FIELD = 4;

// Builds a clock reading. The seconds are fixed at 41, a value none of the expected remarks
// contains, so a stamp that began to show seconds would fail the comparisons.
DATETIME At(USHORT year, UCHAR month, UCHAR day, UCHAR hours, UCHAR minutes) {
    DATETIME time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hours = hours;
    time.minutes = minutes;
    time.seconds = 41;
    return time;
}

class CommentsDialogTest : public FrameTest {
  protected:
    // Both files get known contents and the clock stands at 9:05 on 7/3/1993, so a test that sets
    // no time of its own can still spell out the whole remark line. Tests that need a failure
    // redirect one of the file names afterwards.
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
        AutoexecFile = Path("AUTOEXEC.BAT");
        AutoexecTemp = Path("~AUTOEXE.TMP");
        WriteFile(ConfigFile, config_);
        WriteFile(AutoexecFile, autoexec_);
        tollvane::SetClockOverride(At(1993, 7, 3, 9, 5));
    }

    // Types the two comments, presses OK, and leaves the dialog with Cancel if it stayed open.
    void TypeAndPressOk(const std::string& configComment, const std::string& autoexecComment) {
        // The step is queued here and runs later, inside RunCommentsDialog. It therefore captures
        // copies of both comments: a temporary passed by the caller, such as `sixty + "cut by the
        // field"`, is gone by then.
        driver_.Then([=, this](HWND dialog) {
            dialog_ = dialog;
            UserTypeText(Control(dialog, CONFIG_FIELD), configComment);
            UserTypeText(Control(dialog, AUTOEXEC_FIELD), autoexecComment);
            UserClick(Control(dialog, DID_OK));
            stayedOpen_ = !tollvane::IsDialogDismissed(dialog);
            // The fields are read before Cancel closes the dialog. After a run that closed on OK,
            // configAfter_ and autoexecAfter_ are not updated, so they mean something only when
            // stayedOpen_ is true.
            if (stayedOpen_) {
                configAfter_ = WinQueryDlgItemText(dialog, CONFIG_FIELD, 100);
                autoexecAfter_ = WinQueryDlgItemText(dialog, AUTOEXEC_FIELD, 100);
                UserClick(Control(dialog, DID_CANCEL));
            }
        });
    }

    // The file's text before its first line end, and what follows that line.
    static std::string FirstLine(const std::string& text) {
        // Stops at the carriage return, so the result has no line end. Text without any line end
        // comes back whole, because substr accepts npos as a length.
        return text.substr(0, text.find_first_of("\r\n"));
    }
    static std::string AfterFirstLine(const std::string& text) {
        // Cuts behind the line feed, so a CR LF pair goes as a whole: "REM x\r\nFILES=20\r\n"
        // gives "FILES=20\r\n". Text without a line feed gives an empty string.
        const std::size_t end = text.find('\n');
        return end == std::string::npos ? "" : text.substr(end + 1);
    }

    const std::string config_ = "BUFFERS=30\r\nFILES=20\r\n";
    const std::string autoexec_ = "@ECHO OFF\r\nPROMPT $P$G\r\n";
    HWND dialog_ = NULLHANDLE;
    bool stayedOpen_ = false;
    std::string configAfter_;
    std::string autoexecAfter_;
};

// The times pin down the stamp's format: month, day and hour appear without a leading zero,
// minutes always with two digits, hours on the 24-hour clock. Thus 9:05 stays "9:05" and midnight
// becomes "0:00". The AUTOEXEC.BAT line differs from the other only in its leading "@".
TEST_F(CommentsDialogTest, PutsADatedRemarkOnTopOfEachFile) {
    struct Case {
        DATETIME time;
        std::string configLine;
        std::string autoexecLine;
    };
    const std::vector<Case> cases = {
        {At(1993, 7, 3, 9, 5), "REM * 7/3/1993, 9:05 -- new cache",
         "@REM * 7/3/1993, 9:05 -- new prompt"},
        {At(1993, 7, 3, 14, 7), "REM * 7/3/1993, 14:07 -- new cache",
         "@REM * 7/3/1993, 14:07 -- new prompt"},
        {At(1993, 7, 3, 14, 9), "REM * 7/3/1993, 14:09 -- new cache",
         "@REM * 7/3/1993, 14:09 -- new prompt"},
        {At(1993, 7, 3, 14, 10), "REM * 7/3/1993, 14:10 -- new cache",
         "@REM * 7/3/1993, 14:10 -- new prompt"},
        {At(1993, 7, 3, 14, 30), "REM * 7/3/1993, 14:30 -- new cache",
         "@REM * 7/3/1993, 14:30 -- new prompt"},
        {At(2001, 12, 31, 0, 0), "REM * 12/31/2001, 0:00 -- new cache",
         "@REM * 12/31/2001, 0:00 -- new prompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configLine);
        // Each run adds a line, so both files are put back first; otherwise the previous round's
        // remark would show up in what follows the first line.
        WriteFile(ConfigFile, config_);
        WriteFile(AutoexecFile, autoexec_);
        tollvane::SetClockOverride(c.time);
        TypeAndPressOk("new cache", "new prompt");

        EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 1u);

        EXPECT_FALSE(stayedOpen_);
        const std::string config = ReadFile(ConfigFile);
        const std::string autoexec = ReadFile(AutoexecFile);
        EXPECT_EQ(FirstLine(config), c.configLine);
        EXPECT_EQ(AfterFirstLine(config), config_);
        EXPECT_EQ(FirstLine(autoexec), c.autoexecLine);
        EXPECT_EQ(AfterFirstLine(autoexec), autoexec_);
        EXPECT_TRUE(display_.MessageBoxes().empty());
    }
}

// An empty comment is not an error: OK closes the dialog with result 1 even when both fields are
// empty, and a file is changed only if its own field holds text.
TEST_F(CommentsDialogTest, EmptyFieldsLeaveTheirFilesAlone) {
    struct Case {
        const char* name;
        std::string configComment, autoexecComment;
        bool configChanged, autoexecChanged;
    };
    for (const Case& c : {Case{"both empty", "", "", false, false},
                          Case{"only AUTOEXEC.BAT", "", "prompt", false, true},
                          Case{"only CONFIG.SYS", "cache", "", true, false}}) {
        SCOPED_TRACE(c.name);
        WriteFile(ConfigFile, config_);
        WriteFile(AutoexecFile, autoexec_);
        TypeAndPressOk(c.configComment, c.autoexecComment);

        EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 1u);

        EXPECT_FALSE(stayedOpen_);
        EXPECT_EQ(ReadFile(ConfigFile) != config_, c.configChanged);
        EXPECT_EQ(ReadFile(AutoexecFile) != autoexec_, c.autoexecChanged);
    }
}

TEST_F(CommentsDialogTest, ACommentOfSixtyCharactersIsWrittenWhole) {
    const std::string sixty(60, 'x');
    // The second field is typed 76 characters, of which the first 60 must arrive in the file. The
    // first field gets exactly 60, which shows that the limit itself loses nothing.
    TypeAndPressOk(sixty, sixty + "cut by the field");

    EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 1u);

    EXPECT_EQ(FirstLine(ReadFile(ConfigFile)), "REM * 7/3/1993, 9:05 -- " + sixty);
    EXPECT_EQ(FirstLine(ReadFile(AutoexecFile)), "@REM * 7/3/1993, 9:05 -- " + sixty);
}

TEST_F(CommentsDialogTest, CancelWritesNothing) {
    driver_.Then([&](HWND dialog) {
        UserTypeText(Control(dialog, CONFIG_FIELD), "cache");
        UserTypeText(Control(dialog, AUTOEXEC_FIELD), "prompt");
        UserClick(Control(dialog, DID_CANCEL));
    });

    // Cancel is told from OK by the result, 0 instead of 1.
    EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 0u);

    EXPECT_EQ(ReadFile(ConfigFile), config_);
    EXPECT_EQ(ReadFile(AutoexecFile), autoexec_);
}

TEST_F(CommentsDialogTest, ConfigFailureStaysOpenBeforeAutoexecIsTouched) {
    // The directory "missing" is not there, so the change to this file fails. AUTOEXEC.BAT keeps
    // its valid path, so its unchanged text shows that the dialog stopped at the first failure.
    ConfigFile = Path("missing/CONFIG.SYS");
    TypeAndPressOk("cache", "prompt");

    // The result is 0 because the queued step leaves the still open dialog with Cancel.
    EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 0u);

    EXPECT_TRUE(stayedOpen_);
    EXPECT_EQ(configAfter_, "cache");
    EXPECT_EQ(autoexecAfter_, "prompt");
    EXPECT_EQ(ReadFile(AutoexecFile), autoexec_);
    // An ASSERT, since the next line takes element 0.
    ASSERT_EQ(display_.MessageBoxes().size(), 1u);
    const tollvane::ShownMessageBox& box = display_.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Unable to insert comments in CONFIG.SYS file.");
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(box.owner, dialog_);
}

// CONFIG.SYS is written before AUTOEXEC.BAT is tried and is not rolled back when that fails.
// Pressing OK again repeats both steps, so CONFIG.SYS ends up with two remarks, the newer one on
// top.
TEST_F(CommentsDialogTest, AutoexecFailureKeepsTheConfigLineAndOkAgainAddsItOnTop) {
    AutoexecFile = Path("missing/AUTOEXEC.BAT");
    tollvane::SetClockOverride(At(1993, 7, 3, 14, 7));
    driver_.Then([&](HWND dialog) {
        UserTypeText(Control(dialog, CONFIG_FIELD), "cache");
        UserTypeText(Control(dialog, AUTOEXEC_FIELD), "prompt");
        UserClick(Control(dialog, DID_OK));
    });
    driver_.Then([&](HWND dialog) {
        // One minute later than the first attempt, so that the two remarks can be told apart and
        // their order checked.
        tollvane::SetClockOverride(At(1993, 7, 3, 14, 8));
        UserClick(Control(dialog, DID_OK));
    });
    driver_.Then([&](HWND dialog) { UserClick(Control(dialog, DID_CANCEL)); });

    EXPECT_EQ(RunCommentsDialog(HWND_DESKTOP), 0u);

    EXPECT_TRUE(driver_.ScriptDone()) << "the dialog stayed open after each failure";
    EXPECT_EQ(ReadFile(ConfigFile),
              "REM * 7/3/1993, 14:08 -- cache\r\n"
              "REM * 7/3/1993, 14:07 -- cache\r\n" +
                  config_);
    ASSERT_EQ(display_.MessageBoxes().size(), 2u);
    EXPECT_EQ(display_.MessageBoxes()[1].text, "Unable to insert comments in AUTOEXEC.BAT file.");
}

}  // namespace
}  // namespace frame_test
