// The Sample group of the Insert comments dialog shows, as the user types, the line that OK
// will put at the top of each file, and says so when a file gets none.

#include <string>

#include "dialogs/comments_dialog.h"
#include "platform/base/clock.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

constexpr ULONG kConfigField = 3;
constexpr ULONG kAutoexecField = 4;
constexpr ULONG kConfigSample = 5;
constexpr ULONG kAutoexecSample = 6;

class CommentsSampleTest : public FrameTest {};

TEST_F(CommentsSampleTest, TheSampleShowsTheLineThatOkWillInsert) {
    DATETIME at;
    at.year = 1993;
    at.month = 7;
    at.day = 3;
    at.hours = 9;
    at.minutes = 5;
    tollvane::SetClockOverride(at);
    struct Shown {
        std::string config;
        std::string autoexec;
    };
    Shown opened;
    Shown typed;
    Shown cleared;
    const auto read = [](HWND dialog) {
        return Shown{WinQueryDlgItemText(dialog, kConfigSample, 200),
                     WinQueryDlgItemText(dialog, kAutoexecSample, 200)};
    };
    driver_.Then([&](HWND dialog) {
        opened = read(dialog);
        tollvane::UserTypeText(Control(dialog, kConfigField), "new swap file on drive D");
        typed = read(dialog);
        tollvane::UserTypeText(Control(dialog, kConfigField), "");
        cleared = read(dialog);
        tollvane::UserPressEscape(dialog);
    });
    // This Save changed CONFIG.SYS only: AUTOEXEC.BAT's field is left out.
    RunCommentsDialog(HWND_DESKTOP, {true, false});

    EXPECT_EQ(opened.config, "(none while the comment is empty)");
    EXPECT_EQ(opened.autoexec, "(none: this Save left the file as it was)");
    EXPECT_EQ(typed.config, "REM * 7/3/1993, 9:05 -- new swap file on drive D");
    EXPECT_EQ(typed.autoexec, opened.autoexec);
    EXPECT_EQ(cleared.config, opened.config);
    EXPECT_TRUE(driver_.ScriptDone());
}

}  // namespace
}  // namespace frame_test
