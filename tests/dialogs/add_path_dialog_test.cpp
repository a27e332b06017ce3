// The Add Path dialog hands an accepted path to the caller that opened it, and to no one
// else: a cancelled or refused run leaves the caller's text as it was passed.

#include <string>

#include "dialogs/add_path_dialog.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using tollvane::UserClick;
using tollvane::UserTypeText;

constexpr ULONG PATH_FIELD = 3;

class AddPathDialogTest : public FrameTest {
  protected:
    // Drive C of this test's prefix, so that the dialog can tell a missing parent directory.
    void SetUp() override {
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
    }

    // Types `text` and presses `button`; leaves with Cancel when the dialog stayed open.
    void TypeAndPress(const std::string& text, ULONG button) {
        driver_.Then([=, this](HWND dialog) {
            UserTypeText(Control(dialog, PATH_FIELD), text);
            UserClick(Control(dialog, button));
            if (!tollvane::IsDialogDismissed(dialog)) {
                UserClick(Control(dialog, DID_CANCEL));
            }
        });
    }
};

TEST_F(AddPathDialogTest, OnlyAnAcceptedPathReachesItsOwnCaller) {
    std::string first;
    TypeAndPress(" C:\\TOOLS ;C:\\OTHER", DID_OK);
    EXPECT_EQ(RunAddPathDialog(HWND_DESKTOP, first), 1);
    EXPECT_EQ(first, "C:\\TOOLS");

    // The next run starts empty and writes nothing when cancelled, nor when it refuses the path
    // before the user cancels; the first caller's text stays as that run left it.
    struct Case {
        std::string typed;
        ULONG button;
    };
    for (const Case& c :
         {Case{"C:\\BIN", DID_CANCEL}, Case{"C:\\NOSUCH\\DIR", DID_OK}, Case{"", DID_OK}}) {
        SCOPED_TRACE(c.typed);
        std::string second = "as passed";
        std::string startedWith = "not read";
        driver_.Then([&](HWND dialog) {
            startedWith = WinQueryDlgItemText(dialog, PATH_FIELD, 100);
            UserTypeText(Control(dialog, PATH_FIELD), c.typed);
            UserClick(Control(dialog, c.button));
            if (!tollvane::IsDialogDismissed(dialog)) {
                UserClick(Control(dialog, DID_CANCEL));
            }
        });
        EXPECT_EQ(RunAddPathDialog(HWND_DESKTOP, second), 0);
        EXPECT_EQ(startedWith, "");
        EXPECT_EQ(second, "as passed");
        EXPECT_EQ(first, "C:\\TOOLS");
    }
    EXPECT_TRUE(driver_.ScriptDone());
}

TEST_F(AddPathDialogTest, WithoutACallersTextTheDialogStillCloses) {
    // Loaded without creation parameters, an accepted path has nowhere to go but must not fail.
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, AddPathDlgProc, NULLHANDLE, 19, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    UserTypeText(Control(dialog, PATH_FIELD), "C:\\TOOLS");
    UserClick(Control(dialog, DID_OK));
    EXPECT_TRUE(tollvane::IsDialogDismissed(dialog));
    WinDestroyWindow(dialog);
}

}  // namespace
}  // namespace frame_test
