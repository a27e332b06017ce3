// When a Save ends, the temporary files of its changes are gone (what else stands at their
// names stays), and the main window's title names the CONFIG.SYS being edited.

#include <filesystem>
#include <string>

#include "app/program_run.h"
#include "kit/command_ids.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

class SaveEndTest : public FrameTest {};

TEST_F(SaveEndTest, EachSaveRemovesItsTemporaryFilesAndTheTitleNamesTheFile) {
    WriteFile(Path("bin/TOLV.HLP"), "help library\n");
    WriteFile(Path("bin/TOLV.INI"), "[TOLV]\nEnable Comments=0\n");
    WriteFile(Path("CONFIG.SYS"), "BUFFERS=30\r\n");
    WriteFile(Path("AUTOEXEC.BAT"), "PROMPT $p$g\r\n");
    tollvane::EnsurePrefix();
    const std::string configTemp = *tollvane::ResolveHostPath("C:\\~CONFIG.TMP");
    const std::string autoexecTemp = *tollvane::ResolveHostPath("C:\\~AUTOEXE.TMP");
    // Something of the user's at the name of the temporary file that this Save does not use.
    std::filesystem::create_directories(autoexecTemp);

    std::string title;
    bool tempAfterFirstSave = true;
    bool tempAfterSecondSave = true;
    driver_.Then([&](HWND main) {
        title = WinQueryWindowText(main, 300);
        const HWND buffers = WinWindowFromID(PageWindows[PageSystem], 3);
        tollvane::UserTypeText(buffers, "40");
        EXPECT_TRUE(tollvane::UserClick(Control(main, CMD_SAVE)));
        tempAfterFirstSave = Exists(configTemp);
        tollvane::UserTypeText(buffers, "50");
        EXPECT_TRUE(tollvane::UserClick(Control(main, CMD_SAVE)));
        tempAfterSecondSave = Exists(configTemp);
        tollvane::UserClose(main);
    });
    EXPECT_EQ(TollvaneMain({Path("bin/tollvane"), Path("CONFIG.SYS"), Path("AUTOEXEC.BAT")}), 0);

    EXPECT_EQ(ReadFile(Path("CONFIG.SYS")), "BUFFERS=50\r\n");
    EXPECT_FALSE(tempAfterFirstSave);
    EXPECT_FALSE(tempAfterSecondSave);
    EXPECT_TRUE(std::filesystem::is_directory(autoexecTemp)) << "not ours: it stays";
    EXPECT_EQ(title, "Tollvane - " + Path("CONFIG.SYS"));
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

}  // namespace
}  // namespace frame_test
