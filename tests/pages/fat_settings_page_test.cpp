// The FAT Cache page on its own, over a CONFIG.SYS in the test's directory: what each form of
// DISKCACHE= shows, what Save writes from the controls, the Enabled box, and the messages when
// the file cannot be rewritten.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

constexpr ULONG kLazyWrite = 3;
constexpr ULONG kEnabled = 4;
constexpr ULONG kSize = 5;
constexpr ULONG kThreshold = 6;
constexpr ULONG kAutocheck = 7;

class FatSettingsPageTest : public ConfigPageTest {
  protected:
    HWND LoadPage(const std::string& config) {
        const HWND page = ConfigPageTest::LoadPage(wpFATSettingsPage, 2, config);
        EXPECT_NE(page, NULLHANDLE);
        return page;
    }
    static void ClickEnabled(HWND page) { ClickCheckBox(page, kEnabled); }
};

TEST_F(FatSettingsPageTest, EachFormOfTheStatementShowsItsItems) {
    struct Case {
        std::string value;
        std::string size;
        bool lazyWrite;
        std::string threshold;
        std::string autocheck;
    };
    const std::string longDrives = "CDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::vector<Case> cases = {
        {"1024,LW,32,AC:CD", "1024", true, "32", "CD"},
        {"512,64", "512", false, "64", ""},
        {"D", "D", false, "default", ""},
        {"1024,LW", "1024", true, "default", ""},
        // Letters of any case; the size as written, the rest in capitals.
        {"1024k,lw,32,ac:c", "1024k", true, "32", "C"},
        // L and W side by side in the drive list are no LW item.
        {"2048,AC:KLW", "2048", false, "default", "KLW"},
        // LW stands anywhere after the size, blanks around it ignored; the threshold is the item
        // after it, and the drive letters end at their item's comma.
        {"2048,AC:CD, lw ,16", "2048", true, "16", "CD"},
        {"2048,16,LW", "2048", true, "default", ""},
        {"1024,LW,0,AC:C", "1024", true, "default", "C"},
        {"1024,LW,AC:CD", "1024", true, "default", "CD"},
        // Nothing is cut: a six-digit size, a long threshold and a drive list of 24 letters.
        {"209715,LW,12345678,AC:" + longDrives, "209715", true, "12345678", longDrives},
    };
    const HWND page = LoadPage("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetChecked(page, kEnabled, false);
        WinSetDlgItemText(page, kAutocheck, "stale");
        WinSetDlgItemText(page, kSize, "stale");
        WriteFile(ConfigFile, "REM DISKCACHE=1\r\nDISKCACHE=" + c.value + "\r\nDISKCACHE=9\r\n");
        WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
        EXPECT_TRUE(Checked(page, kEnabled));
        EXPECT_EQ(Text(page, kSize), c.size);
        EXPECT_EQ(Checked(page, kLazyWrite), c.lazyWrite);
        EXPECT_EQ(Text(page, kThreshold), c.threshold);
        EXPECT_EQ(Text(page, kAutocheck), c.autocheck);
    }
}

TEST_F(FatSettingsPageTest, SaveRebuildsTheStatementFromTheControls) {
    struct Case {
        std::string size;
        bool lazyWrite;
        std::string threshold;
        std::string autocheck;
        std::string statement;
    };
    const std::vector<Case> cases = {
        {"2048", true, "4", "", "DISKCACHE=2048,LW,4"},
        {"2048", false, "default", "CD", "DISKCACHE=2048,AC:CD"},
        {"2048", true, "0", "", "DISKCACHE=2048,LW"},
        {"2048", false, "", "", "DISKCACHE=2048"},
        // Texts go in whole, as typed.
        {"209715", true, "12345", "CDEFGHIJKLMNOPQRSTUVWXYZ",
         "DISKCACHE=209715,LW,12345,AC:CDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"1024k", false, " 8", "cd", "DISKCACHE=1024k, 8,AC:cd"},
    };
    const HWND page = LoadPage("DISKCACHE=64,LW,8,AC:C,XYZ\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // As after a Save's Refresh: the page shows the file, and every case changes the size.
        Reload(page, "FILES=20\r\ndiskcache=64,LW,8,AC:C,XYZ\r\nDISKCACHE=1\r\n");
        WinSetDlgItemText(page, kSize, c.size);
        SetChecked(page, kLazyWrite, c.lazyWrite);
        WinSetDlgItemText(page, kThreshold, c.threshold);
        WinSetDlgItemText(page, kAutocheck, c.autocheck);
        EXPECT_EQ(Command(page, CMD_SAVE), 0);
        // Every line of the statement is replaced; items the page does not know are gone.
        EXPECT_EQ(ReadFile(ConfigFile),
                  "FILES=20\r\n" + c.statement + "\r\n" + c.statement + "\r\n");
    }
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(FatSettingsPageTest, AnUnchangedSaveWritesTheStatementBackAsItStood) {
    for (const std::string value : {"2048,AC:KLW", "1024,LW,32,AC:CD", "512,64", "D"}) {
        SCOPED_TRACE(value);
        const std::string config = "DISKCACHE=" + value + "\r\n";
        const HWND page = LoadPage(config);
        Command(page, CMD_SAVE);
        EXPECT_EQ(ReadFile(ConfigFile), config);
        WinDestroyWindow(page);
    }
}

TEST_F(FatSettingsPageTest, EnabledOffRemovesTheStatementAndTheFieldsKeepTheirTexts) {
    const HWND page = LoadPage("DISKCACHE=1024,LW,32,AC:CD\r\nFILES=20\r\nDISKCACHE=64\r\n");
    for (ULONG id : {kSize, kThreshold, kAutocheck, kLazyWrite}) {
        EXPECT_TRUE(Enabled(page, id));
    }
    ClickEnabled(page);
    for (ULONG id : {kSize, kThreshold, kAutocheck, kLazyWrite}) {
        EXPECT_FALSE(Enabled(page, id));
    }
    Command(page, CMD_SAVE);
    EXPECT_EQ(ReadFile(ConfigFile), "FILES=20\r\n");

    // The Refresh finds no statement: Enabled stays off, the texts stay for switching back on.
    SetChecked(page, kEnabled, true);
    WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    EXPECT_FALSE(Checked(page, kEnabled));
    EXPECT_EQ(Text(page, kSize), "1024");
    EXPECT_EQ(Text(page, kThreshold), "32");
    EXPECT_EQ(Text(page, kAutocheck), "CD");
    EXPECT_FALSE(Enabled(page, kSize));

    // A Refresh that finds the statement again checks Enabled, but only a click on the box
    // makes the controls available.
    WriteFile(ConfigFile, "DISKCACHE=512\r\n");
    WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    EXPECT_TRUE(Checked(page, kEnabled));
    EXPECT_FALSE(Enabled(page, kSize));
    ClickEnabled(page);
    ClickEnabled(page);
    EXPECT_TRUE(Enabled(page, kSize));
    EXPECT_TRUE(Enabled(page, kLazyWrite));

    // Another control's click, or another notification of the box, changes nothing.
    SetChecked(page, kEnabled, false);
    WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(kLazyWrite, BN_CLICKED), MPVOID);
    WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(kEnabled, 2), MPVOID);
    EXPECT_TRUE(Enabled(page, kSize));
}

TEST_F(FatSettingsPageTest, ABlankSizeWritesNothing) {
    const std::string config = "DISKCACHE=1024,LW\r\n";
    const HWND page = LoadPage(config);
    WinSetDlgItemText(page, kSize, "");
    Command(page, CMD_SAVE);
    EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{"FAT Cache Size field cannot be blank."});
    EXPECT_EQ(ReadFile(ConfigFile), config);
}

TEST_F(FatSettingsPageTest, AFailedRewriteShowsThePagesOwnMessage) {
    const std::string config = "DISKCACHE=1024,LW\r\n";
    const HWND page = LoadPage(config);
    struct Case {
        const char* name;
        void (*change)(HWND shown);
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a new size", [](HWND shown) { Type(shown, kSize, "2048"); },
         "Error writing the FAT cache settings to CONFIG.SYS file."},
        {"Enabled off", ClickEnabled,
         "Error deleting the FAT cache settings from CONFIG.SYS file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(page, config);
        display_.ClearRecords();
        c.change(page);
        SaveFailingAtWrite(page, 1);
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFile(ConfigFile), config);
    }
}

TEST_F(FatSettingsPageTest, OkKeepsThePage) {
    const HWND page = LoadPage("");
    EXPECT_EQ(Command(page, DID_OK), 1);
    EXPECT_TRUE(WinIsWindow(AnchorBlock, page));
}

}  // namespace
}  // namespace frame_test
