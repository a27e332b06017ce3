// The Startup page: what it reports when CONFIG.SYS cannot be rewritten, and how a Refresh
// replaces the restart choice that an earlier Load showed.

#include <string>
#include <vector>

#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

constexpr ULONG kYes = 7, kNo = 8, kStartupFolders = 9, kRebootOnly = 10;

using StartupPageTest = ConfigPageTest;

TEST_F(StartupPageTest, AFailedStatementShowsItsMessageAndEndsThePageSave) {
    const std::string config = "SET AUTOSTART=PROGRAMS,FOLDERS\r\nSET RESTARTOBJECTS=YES\r\n";
    const HWND page = LoadPage(wpStartupPage, 3, config);
    ASSERT_NE(page, NULLHANDLE);
    const std::string engineMessage = FailedWriteMessage();
    ASSERT_FALSE(engineMessage.empty());

    struct Case {
        const char* name;
        int failedWrite;
        std::string box;
        std::string file;
    };
    // SET AUTOSTART= failing shows the engine's own text and leaves SET RESTARTOBJECTS= alone;
    // SET RESTARTOBJECTS= failing names the page, and SET AUTOSTART= stays written.
    const std::vector<Case> cases = {
        {"autostart", 1, "Error: " + engineMessage, config},
        {"restart", 2, "Error: Error writing settings from the STARTUP page!",
         "SET AUTOSTART=PROGRAMS,TASKLIST,FOLDERS\r\nSET RESTARTOBJECTS=YES\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(page, config);
        display_.ClearRecords();
        SetChecked(page, 4, true);  // Task list
        SetChecked(page, kYes, false);
        SetChecked(page, kNo, true);
        SaveFailingAtWrite(page, c.failedWrite);
        EXPECT_EQ(Boxes(page), std::vector<std::string>{c.box});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

TEST_F(StartupPageTest, RefreshReplacesTheRestartChoiceAndKeepsRebootOnlyWithStartupFolders) {
    const HWND page = LoadPage(wpStartupPage, 3, "SET RESTARTOBJECTS=NO\r\n");
    ASSERT_NE(page, NULLHANDLE);

    struct Case {
        const char* value;  // the SET RESTARTOBJECTS= line, or none
        bool yes, no, startupFolders, rebootOnly, rebootEnabled;
    };
    // In this order, each one read over what the one before showed.
    const std::vector<Case> cases = {
        // Startup Folders Only after No: Reboot Only can be chosen again.
        {"SET RESTARTOBJECTS=STARTUPFOLDERSONLY", false, false, true, false, true},
        {"SET RESTARTOBJECTS=startupfoldersonly,rebootonly", false, false, true, true, true},
        // No choice named: none is checked, the earlier one neither.
        {"SET RESTARTOBJECTS=REBOOTONLY", false, false, false, true, false},
        {"SET RESTARTOBJECTS=YES", true, false, false, false, false},
        // Without the statement the shell restarts everything; Reboot Only is cleared.
        {nullptr, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "no statement");
        if (c.value == nullptr) {
            Reload(page, "SET RESTARTOBJECTS=STARTUPFOLDERSONLY,REBOOTONLY\r\n");
        }
        Reload(page, c.value != nullptr ? std::string(c.value) + "\r\n" : "FILES=20\r\n");
        EXPECT_EQ(Checked(page, kYes), c.yes);
        EXPECT_EQ(Checked(page, kNo), c.no);
        EXPECT_EQ(Checked(page, kStartupFolders), c.startupFolders);
        EXPECT_EQ(Checked(page, kRebootOnly), c.rebootOnly);
        EXPECT_EQ(Enabled(page, kRebootOnly), c.rebootEnabled);
    }
}

}  // namespace
}  // namespace frame_test
