// The Changes dialog: the statements that a Save would write, as the pages' controls make them,
// each a changed, an added or a removed line, before anything is written.

#include <string>
#include <vector>

#include "dialogs/changes_dialog.h"
#include "kit/file_settings.h"
#include "kit/statement_writes.h"
#include "pages/pages.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

constexpr ULONG kChangeList = 3;
constexpr ULONG kSummary = 4;

class ChangesDialogTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
        AutoexecFile = Path("AUTOEXEC.BAT");
        AutoexecTemp = Path("~AUTOEXE.TMP");
        WriteFile(ConfigFile, kConfig);
        WriteFile(AutoexecFile, kAutoexec);
    }

    static HWND LoadPage(PFNWP procedure, ULONG dialogTemplate) {
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, dialogTemplate,
                          nullptr);
    }

    const std::string kConfig = "maxwait=2\r\ntimeslice=32,248\r\nbuffers=30\r\n";
    const std::string kAutoexec = "@echo off\r\nset deldir=c:\\delete,512;\r\n";
};

// Task Settings: MAXWAIT= changed, TIMESLICE= removed (back to the system's own), THREADS=
// added; DOS Settings: PROMPT added, SET DELDIR= removed. The untouched statements of both
// pages are not listed, and nothing is written or asked.
TEST_F(ChangesDialogTest, ListsEachChangedAddedAndRemovedStatementOfThePages) {
    const HWND tasking = LoadPage(wpTaskingPage, 8);
    const HWND dos = LoadPage(wpDOSSettingsPage, 9);
    ASSERT_NE(tasking, NULLHANDLE);
    ASSERT_NE(dos, NULLHANDLE);
    ASSERT_TRUE(tollvane::UserTypeText(Control(tasking, 3), "5"));
    ASSERT_TRUE(tollvane::UserTypeText(Control(tasking, 7), "default"));
    ASSERT_TRUE(tollvane::UserTypeText(Control(tasking, 5), "256"));
    ASSERT_TRUE(tollvane::UserTypeText(Control(dos, 4), "$p$g"));
    ASSERT_TRUE(tollvane::UserClick(Control(dos, 5)));  // Undelete off

    const HWND pages[] = {tasking, dos};
    const std::vector<PendingChange> changes = PendingChanges(pages);

    std::vector<std::string> lines;
    for (const PendingChange& change : changes) {
        lines.push_back(ChangeLine(change));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "CONFIG.SYS: MAXWAIT=2 -> MAXWAIT=5",
                         "CONFIG.SYS: removed TIMESLICE=32,248",
                         "CONFIG.SYS: added THREADS=256",
                         "AUTOEXEC.BAT: added PROMPT $p$g",
                         "AUTOEXEC.BAT: removed SET DELDIR=c:\\delete,512;",
                     }));
    EXPECT_EQ(ChangesSummary(changes), "Save would write 5 statements.");
    EXPECT_EQ(ReadFile(ConfigFile), kConfig);
    EXPECT_EQ(ReadFile(AutoexecFile), kAutoexec);
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(ChangesDialogTest, SummaryCountsTheStatements) {
    const PendingChange one{"CONFIG.SYS", "BUFFERS=30", "BUFFERS=50"};
    EXPECT_EQ(ChangesSummary({}), "Nothing to save: no setting was changed");
    EXPECT_EQ(ChangesSummary({one}), "Save would write 1 statement.");
    EXPECT_EQ(ChangesSummary({one, one}), "Save would write 2 statements.");
}

// The dialog shows the summary and a line for each statement; Save answers DID_OK, Close
// DID_CANCEL.
TEST_F(ChangesDialogTest, ShowsTheListAndAnswersWhichButtonWasPressed) {
    const std::vector<PendingChange> changes = {
        {"CONFIG.SYS", "BUFFERS=30", "BUFFERS=50"},
        {"AUTOEXEC.BAT", "DOSKEY", ""},
    };
    for (const ULONG button : {DID_OK, DID_CANCEL}) {
        SCOPED_TRACE(button == DID_OK ? "Save" : "Close");
        std::string summary;
        std::vector<std::string> listed;
        driver_.Then([&](HWND dialog) {
            summary = WinQueryWindowText(Control(dialog, kSummary), 200);
            listed = tollvane::SnapshotWindow(Control(dialog, kChangeList)).items;
            tollvane::UserClick(Control(dialog, button));
        });
        EXPECT_EQ(RunChangesDialog(HWND_DESKTOP, changes), button);
        EXPECT_EQ(summary, "Save would write 2 statements.");
        EXPECT_EQ(listed, (std::vector<std::string>{"CONFIG.SYS: BUFFERS=30 -> BUFFERS=50",
                                                    "AUTOEXEC.BAT: removed DOSKEY"}));
    }
}

}  // namespace
}  // namespace frame_test
