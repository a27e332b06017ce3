// The User Settings page where the scenarios cannot look: the file settings that its commands
// leave behind, a profile that cannot be opened, and whom its Refresh reaches.

#include <string>
#include <vector>

#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "kit/page_windows.h"
#include "pages/pages.h"
#include "platform/base_services.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// The first three are control ids on the page's dialog, while kSaveSettings is a command value
// that travels in mp1 of WM_COMMAND. All four have to agree with the page, or the tests would
// address other controls.
constexpr ULONG kConfigField = 7;
constexpr ULONG kAutoexecField = 8;
constexpr ULONG kCommentsBox = 11;
constexpr USHORT kSaveSettings = 10;

// Every WM_INITDLG that reaches a stand-in page, in order.
struct Reload {
    HWND page;
    MPARAM mp1;
    MPARAM mp2;
};
std::vector<Reload>& Reloads() {
    static std::vector<Reload> reloads;
    return reloads;
}

// Takes the place of a real page procedure. It swallows WM_INITDLG after noting it and leaves the
// rest to the default dialog handling.
MRESULT ReloadRecorder(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_INITDLG) {
        Reloads().push_back({window, mp1, mp2});
        return 0;
    }
    return WinDefDlgProc(window, message, mp1, mp2);
}

class UserPageTest : public FrameTest {
  protected:
    // The commands under test change these globals, so they are set anew before each test. No
    // TOLV.INI is written here.
    void SetUp() override {
        FrameTest::SetUp();
        WriteFile(Path("CONFIG.SYS"), "FILES=20\r\n");
        WriteFile(Path("AUTOEXEC.BAT"), "PROMPT $p$g\r\n");
        ConfigFile = Path("CONFIG.SYS");
        AutoexecFile = Path("AUTOEXEC.BAT");
        IniFile = Path("TOLV.INI");
        CommentsEnabled = 1;
    }

    static HWND LoadUserPage() {
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpUserPage, NULLHANDLE, 11, nullptr);
    }
    // WinSendMsg returns only after the page has handled the message, so the results can be
    // checked on the next line.
    static void Command(HWND page, USHORT command) {
        WinSendMsg(page, WM_COMMAND, MPFROMSHORT(command), MPVOID);
    }
    // Opens the profile afresh for each query and so reads what was stored, not what the page
    // holds. A missing key comes back as "(none)".
    std::string Entry(const std::string& key) {
        const HINI profile = PrfOpenProfile(NULLHANDLE, IniFile);
        std::string value = PrfQueryProfileString(profile, "TOLV", key, "(none)", 1000);
        PrfCloseProfile(profile);
        return value;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(UserPageTest, SaveSettingsTakesARefusedNameAsTheEditedFileWithoutStoringIt) {
    const HWND page = LoadUserPage();
    ASSERT_NE(page, NULLHANDLE);
    // The fixture creates neither NOSUCH.SYS nor OTHER.BAT, so both names are refusable. The
    // single message box expected below shows that saving stops at the first one.
    WinSetDlgItemText(page, kConfigField, Path("NOSUCH.SYS"));
    WinSetDlgItemText(page, kAutoexecField, Path("OTHER.BAT"));
    // CommentsEnabled starts at 1, so unticking the box makes it visible whether saving got as far
    // as the comments choice.
    WinSendDlgItemMsg(page, kCommentsBox, BM_SETCHECK, MPFROMSHORT(0), MPVOID);

    Command(page, kSaveSettings);

    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Unable to locate the specified CONFIG.SYS file."});
    EXPECT_EQ(ConfigFile, Path("NOSUCH.SYS"));
    EXPECT_EQ(AutoexecFile, Path("AUTOEXEC.BAT")) << "the AUTOEXEC.BAT name is not reached";
    EXPECT_EQ(CommentsEnabled, 1);
    EXPECT_EQ(Entry("CONFIG.SYS"), "(none)");

    // A refused AUTOEXEC.BAT name: the CONFIG.SYS entry is stored, the comments choice is not.
    display_.ClearRecords();
    // Only the CONFIG.SYS field is corrected. The other field still names OTHER.BAT and the box is
    // still unticked, so saving now gets one step further.
    WinSetDlgItemText(page, kConfigField, Path("CONFIG.SYS"));
    Command(page, kSaveSettings);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Unable to locate the specified AUTOEXEC.BAT file."});
    EXPECT_EQ(AutoexecFile, Path("OTHER.BAT"));
    EXPECT_EQ(Entry("CONFIG.SYS"), Path("CONFIG.SYS"));
    EXPECT_EQ(Entry("AUTOEXEC.BAT"), "(none)");
    EXPECT_EQ(Entry("Enable Comments"), "(none)");
    EXPECT_EQ(CommentsEnabled, 1);
}

TEST_F(UserPageTest, WithoutAProfileCommentsAreOnAndNothingIsStored) {
    IniFile.clear();  // a profile that cannot be opened
    const HWND page = LoadUserPage();
    ASSERT_NE(page, NULLHANDLE);
    EXPECT_EQ(WinSendDlgItemMsg(page, kCommentsBox, BM_QUERYCHECK, MPVOID, MPVOID), 1);
    // This name would bring up a message box if either save went on to check it, so the empty box
    // list below shows that both stop earlier.
    WinSetDlgItemText(page, kConfigField, Path("NOSUCH.SYS"));
    WinSendDlgItemMsg(page, kCommentsBox, BM_SETCHECK, MPFROMSHORT(0), MPVOID);

    Command(page, CMD_SAVE);
    Command(page, kSaveSettings);
    WinDestroyWindow(page);

    EXPECT_TRUE(display_.MessageBoxes().empty());
    EXPECT_EQ(ConfigFile, Path("CONFIG.SYS"));
    EXPECT_EQ(CommentsEnabled, 1);
}

TEST_F(UserPageTest, RefreshTakesTheNamesAndReloadsTheNineSettingsPagesInSaveOrder) {
    // Every slot gets a recorder, not just the nine expected ones, so a reload sent to a further
    // page would show up in the count.
    for (std::size_t index = 0; index < PageCount; ++index) {
        PageWindows[index] =
            WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ReloadRecorder, NULLHANDLE, 12, nullptr);
    }
    const HWND page = LoadUserPage();
    ASSERT_NE(page, NULLHANDLE);
    Reloads().clear();
    WinSetDlgItemText(page, kConfigField, Path("NOSUCH.SYS"));
    WinSetDlgItemText(page, kAutoexecField, Path("OTHER.BAT"));

    // Unlike saving, Refresh takes over names of files that do not exist and shows no message box.
    Command(page, CMD_REFRESH);

    EXPECT_EQ(ConfigFile, Path("NOSUCH.SYS"));
    EXPECT_EQ(AutoexecFile, Path("OTHER.BAT"));
    const std::vector<PageIndex> order = {PageShell,    PageStartup,   PagePaths,
                                          PageSystem,   PageTasking,   PageSwapFile,
                                          PageFatCache, PageHpfsCache, PageDosSettings};
    // Has to be an ASSERT: the loop below indexes Reloads() by the length of the expected order.
    ASSERT_EQ(Reloads().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Reloads()[i].page, PageWindows[order[i]]) << "reload " << i;
        EXPECT_EQ(Reloads()[i].mp1, MPVOID);
        EXPECT_EQ(Reloads()[i].mp2, MPVOID);
    }
    EXPECT_TRUE(display_.MessageBoxes().empty());
    EXPECT_EQ(Entry("CONFIG.SYS"), "(none)") << "Refresh leaves the profile alone";
}

}  // namespace
}  // namespace frame_test
