// The Backups dialog follows the selection: the differences of the entry the user selects show
// at once. A Restore puts the file back and the main window's status line tells it: the saved
// part says what was restored, and the boot check's verdict is that of the file now.

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "history/version_store.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

namespace history = tollvane::history;

constexpr ULONG kBackupsButton = 12;  // on the User settings page
constexpr ULONG kEntryList = 3;
constexpr ULONG kDiffList = 4;
constexpr USHORT kRestoreButton = 5;
constexpr ULONG kShownEntry = 7;

const std::string kMissingDriver = "DEVICE=C:\\NOSUCH.SYS\r\nBUFFERS=30\r\n";
const std::string kEarlierText = "BUFFERS=20\r\n";

class BackupsDialogTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
        config_ = *tollvane::ResolveHostPath("C:\\CONFIG.SYS");
        WriteFile(config_, kMissingDriver);
        // An earlier version of CONFIG.SYS, in which every file it names is there.
        ASSERT_TRUE(history::KeepVersion(*history::HostFileOf(config_), kEarlierText,
                                         history::VersionKind::Save)
                        .kept);
    }

    // Opens the Backups dialog from the User settings page of `main`.
    static void OpenBackups(HWND main) {
        const HWND notebook = Control(main, ID_NOTEBOOK);
        const tollvane::WindowSnapshot book = tollvane::SnapshotWindow(notebook);
        ASSERT_TRUE(tollvane::UserTurnToPage(notebook, book.pages.at(PageUserSettings).pageId));
        ASSERT_TRUE(tollvane::UserClick(Control(PageWindows[PageUserSettings], kBackupsButton)));
    }

    std::string config_;
};

TEST_F(BackupsDialogTest, DifferencesFollowTheSelectionAndARestoreBringsTheStatusLineUpToDate) {
    const HWND main = LoadMainWindow();
    ASSERT_NE(main, NULLHANDLE);
    EXPECT_EQ(TvQueryStatusText(main, TVSL_CHECK), "1 statement names a file that is not there");
    EXPECT_FALSE(IsControlEnabled(main, CMD_UNDO_LAST));

    std::string firstShown;
    std::string earlierEntry;
    std::vector<std::string> earlierDiff;
    driver_.Then([&](HWND dialog) {
        // The newest entry shows first: this run's start.
        firstShown = FieldText(dialog, kShownEntry);
        const std::vector<std::string> entries = ListItems(dialog, kEntryList);
        const auto earlier = std::find_if(entries.begin(), entries.end(), [](const std::string& e) {
            return e.find("CONFIG.SYS  version 1, Save") != std::string::npos;
        });
        ASSERT_NE(earlier, entries.end());
        earlierEntry = *earlier;
        ASSERT_TRUE(tollvane::UserSelectItem(Control(dialog, kEntryList),
                                             static_cast<LONG>(earlier - entries.begin())));
        earlierDiff = ListItems(dialog, kDiffList);
        EXPECT_EQ(FieldText(dialog, kShownEntry), earlierEntry);
        driver_.AnswerBox(MBID_YES);
        EXPECT_TRUE(tollvane::UserClick(Control(dialog, kRestoreButton)));
        tollvane::UserPressEscape(dialog);
    });
    OpenBackups(main);

    EXPECT_NE(firstShown.find("start of a run"), std::string::npos) << firstShown;
    EXPECT_NE(std::find(earlierDiff.begin(), earlierDiff.end(), "-BUFFERS=20"), earlierDiff.end());
    EXPECT_NE(std::find(earlierDiff.begin(), earlierDiff.end(), "+DEVICE=C:\\NOSUCH.SYS"),
              earlierDiff.end());

    EXPECT_EQ(ReadFile(config_), kEarlierText);
    const std::string saved = TvQueryStatusText(main, TVSL_SAVED);
    EXPECT_EQ(saved.rfind("Restored: CONFIG.SYS as in version 1 (Save, ", 0), 0u) << saved;
    EXPECT_EQ(TvQueryStatusText(main, TVSL_CHECK), "All files that the statements name are there");
    EXPECT_EQ(FieldText(PageWindows[PageSystem], 3), "20") << "the pages read the file again";
    EXPECT_TRUE(IsControlEnabled(main, CMD_UNDO_LAST)) << "Undo last takes the Restore back";
    EXPECT_TRUE(driver_.ScriptDone());
}

}  // namespace
}  // namespace frame_test
