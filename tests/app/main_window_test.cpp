// The main window: its set-up, Help for the page on top, the Save sequence, Exit, and the
// Optimize and Undo buttons.

#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/page_table.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"
#include "tests/app/page_recorder.h"

namespace frame_test {
namespace {

using tollvane::SnapshotWindow;
using tollvane::UserClick;

class MainWindowTest : public FrameTest {
  protected:
    // The page (by index) and command of every WM_COMMAND that reached a recording page.
    std::vector<std::pair<std::size_t, USHORT>> CommandsReceived(
        const std::array<HWND, PageCount>& recorders) const {
        std::vector<std::pair<std::size_t, USHORT>> commands;
        for (const ReceivedMessage& received : Received()) {
            if (received.message != WM_COMMAND) {
                continue;
            }
            // The log knows pages only by window handle, so the index comes from a search. A
            // message to a window outside `recorders` gives no pair, which
            // PageOptimizesOnlyThePageOnTop relies on.
            for (std::size_t index = 0; index < PageCount; ++index) {
                if (recorders[index] == received.page) {
                    commands.emplace_back(index, SHORT1FROMMP(received.mp1));
                }
            }
        }
        return commands;
    }
};

TEST_F(MainWindowTest, InitialiseBuildsTheWindowAndItsElevenPagesInTabOrder) {
    // The size must be set before the window loads, since loading centres it. The odd width pins
    // the rounding: a window 600 wide would leave 401 and stand at x = 200.
    display_.SetScreenSize({1001, 700});
    const HWND main = LoadMainWindow();
    ASSERT_NE(main, NULLHANDLE);

    const tollvane::WindowSnapshot window = SnapshotWindow(main);
    EXPECT_EQ(window.text, "Tollvane");
    EXPECT_EQ(display_.SwitchEntryTitle(), "Tollvane");
    EXPECT_EQ(window.x, (1001 - window.cx) / 2);
    EXPECT_EQ(window.y, (700 - window.cy) / 2);

    const HWND notebook = Control(main, ID_NOTEBOOK);
    EXPECT_EQ(tollvane::FocusWindow(), notebook);
    const tollvane::WindowSnapshot book = SnapshotWindow(notebook);
    EXPECT_EQ(book.tabWidth, 90);
    EXPECT_EQ(book.tabHeight, 25);
    for (const ULONG region : {BKA_BACKGROUNDPAGECOLORINDEX, BKA_BACKGROUNDMAJORCOLORINDEX,
                               BKA_BACKGROUNDMINORCOLORINDEX}) {
        ASSERT_LT(region, book.colours.size());
        EXPECT_EQ(book.colours[region], CLR_PALEGRAY) << "region " << region;
    }

    // Each number is the dialog template that the tab's page is loaded from. The templates do not
    // follow the tab order, so a page under the wrong tab shows up here.
    const std::vector<std::pair<std::string, ULONG>> tabs = {
        {"Shell", 5},        {"Startup", 3},        {"Task Settings", 8}, {"Paths", 6},
        {"System", 7},       {"SwapFile", 4},       {"FAT Cache", 2},     {"HPFS Cache", 10},
        {"DOS Settings", 9}, {"User Settings", 11}, {"About", 12},
    };
    // The loop below indexes book.pages by tab, so a wrong count has to stop the test first.
    ASSERT_EQ(book.pages.size(), tabs.size());
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        SCOPED_TRACE(tabs[index].first);
        EXPECT_EQ(book.pages[index].tabText, tabs[index].first);
        EXPECT_NE(book.pages[index].pageWindow, NULLHANDLE);
        // The notebook and PageWindows must name the same window: Save goes through PageWindows,
        // while the Page button asks the notebook for its top page.
        EXPECT_EQ(book.pages[index].pageWindow, PageWindows[index]);
        const tollvane::WindowSnapshot page = SnapshotWindow(PageWindows[index]);
        EXPECT_EQ(page.templateId, tabs[index].second);
        EXPECT_EQ(page.parent, notebook);
        EXPECT_EQ(page.owner, notebook);
    }
    EXPECT_EQ(book.topPage, book.pages[0].pageId);
}

TEST_F(MainWindowTest, HelpShowsThePanelOfThePageOnTop) {
    const HWND main = LoadMainWindow();
    ASSERT_NE(CreateHelp(), NULLHANDLE);
    const HWND notebook = Control(main, ID_NOTEBOOK);
    const tollvane::WindowSnapshot book = SnapshotWindow(notebook);
    ASSERT_EQ(book.pages.size(), PageCount);

    // Turning to each page before the click shows that Help looks up the top page at every request
    // and does not remember an earlier one.
    for (const tollvane::NotebookPageView& page : book.pages) {
        ASSERT_TRUE(tollvane::UserTurnToPage(notebook, page.pageId));
        ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    }
    // In tab order, each panel number equals the template number of its page.
    EXPECT_EQ(display_.HelpPanelsShown(), (std::vector<ULONG>{5, 3, 8, 6, 7, 4, 2, 10, 9, 11, 12}));
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(MainWindowTest, HelpWithoutHelpInstanceSaysSoOncePerRequest) {
    const HWND main = LoadMainWindow();
    // Drops whatever loading the window recorded, so that the count below covers the two clicks
    // alone. SetUp left HelpInstance null and nothing here sets it.
    display_.ClearRecords();
    ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    ASSERT_EQ(display_.MessageBoxes().size(), 2u);
    EXPECT_EQ(display_.MessageBoxes()[0].text, "Help not available.");
    EXPECT_EQ(display_.MessageBoxes()[1].text, "Help not available.");
}

TEST_F(MainWindowTest, SaveReachesThePagesInSaveOrderThenRefreshesTheUserSettingsPage) {
    const HWND main = LoadMainWindow();
    // The recorders go in after loading, because loading fills PageWindows with the real pages and
    // would overwrite them.
    const std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();
    CommentsEnabled = 0;

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    // Save order is not tab order: Task Settings is the third tab but is saved after System. About
    // gets no command, and User Settings gets a second one once all the saves are done.
    const std::vector<std::pair<std::size_t, USHORT>> expected = {
        {PageShell, CMD_SAVE},        {PageStartup, CMD_SAVE},         {PagePaths, CMD_SAVE},
        {PageSystem, CMD_SAVE},       {PageTasking, CMD_SAVE},         {PageSwapFile, CMD_SAVE},
        {PageFatCache, CMD_SAVE},     {PageHpfsCache, CMD_SAVE},       {PageDosSettings, CMD_SAVE},
        {PageUserSettings, CMD_SAVE}, {PageUserSettings, CMD_REFRESH},
    };
    EXPECT_EQ(CommandsReceived(recorders), expected);
    for (const ReceivedMessage& received : Received()) {
        // Rebuilding the parameter from its low half gives the same value only if the high half is
        // zero.
        EXPECT_EQ(received.mp1, MPFROMSHORT(SHORT1FROMMP(received.mp1))) << "high half set";
        EXPECT_EQ(received.mp2, 0);
    }
    EXPECT_TRUE(driver_.ModalTemplates().empty()) << "no comments dialog without CommentsEnabled";
    EXPECT_FALSE(tollvane::IsDialogDismissed(main));
}

TEST_F(MainWindowTest, SaveWithCommentsEnabledOpensTheCommentsDialogLast) {
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    CommentsEnabled = 1;
    std::size_t commandsBeforeDialog = 0;
    HWND dialogOwner = NULLHANDLE;
    // The step runs inside the UserClick below, while the dialog's loop waits, so it can count the
    // commands that came before the dialog. The locals it captures by reference are still alive
    // then.
    driver_.Then([&](HWND dialog) {
        commandsBeforeDialog = Received().size();
        dialogOwner = SnapshotWindow(dialog).owner;
        // Cancel ends the dialog within the one scripted step.
        UserClick(Control(dialog, DID_CANCEL));
    });

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    EXPECT_EQ(driver_.ModalTemplates(), std::vector<ULONG>{15});
    // Ten saves and one refresh make 11. The same count after the click shows that no command
    // follows the dialog.
    EXPECT_EQ(commandsBeforeDialog, 11u);
    EXPECT_EQ(Received().size(), 11u);
    EXPECT_EQ(dialogOwner, main);
}

TEST_F(MainWindowTest, SaveGoesOnPastPagesThatAreMissingOrDestroyed) {
    const HWND main = LoadMainWindow();
    std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();
    CommentsEnabled = 0;
    // Two kinds of absent page are covered: an entry that is null, and one that still holds the
    // handle of a destroyed window.
    PageWindows[PageStartup] = NULLHANDLE;
    WinDestroyWindow(recorders[PagePaths]);

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    // The full sequence has 11 commands; without Startup and Paths nine remain, in unchanged
    // order.
    const std::vector<std::pair<std::size_t, USHORT>> expected = {
        {PageShell, CMD_SAVE},       {PageSystem, CMD_SAVE},       {PageTasking, CMD_SAVE},
        {PageSwapFile, CMD_SAVE},    {PageFatCache, CMD_SAVE},     {PageHpfsCache, CMD_SAVE},
        {PageDosSettings, CMD_SAVE}, {PageUserSettings, CMD_SAVE}, {PageUserSettings, CMD_REFRESH},
    };
    EXPECT_EQ(CommandsReceived(recorders), expected);
}

TEST_F(MainWindowTest, GlobalOptimizesEverySettingsPageInSaveOrder) {
    const HWND main = LoadMainWindow();
    const std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();

    ASSERT_TRUE(UserClick(Control(main, CMD_OPTIMIZE_GLOBAL)));

    std::vector<std::pair<std::size_t, USHORT>> expected;
    // The pages and their order are those of Save, again without About. Each page receives
    // CMD_OPTIMIZE_PAGE, not the global command, and no refresh follows.
    for (const PageIndex page :
         {PageShell, PageStartup, PagePaths, PageSystem, PageTasking, PageSwapFile, PageFatCache,
          PageHpfsCache, PageDosSettings, PageUserSettings}) {
        expected.emplace_back(page, CMD_OPTIMIZE_PAGE);
    }
    EXPECT_EQ(CommandsReceived(recorders), expected);
}

TEST_F(MainWindowTest, PageOptimizesOnlyThePageOnTop) {
    const HWND main = LoadMainWindow();
    const HWND notebook = Control(main, ID_NOTEBOOK);
    const ULONG pathsPage = SnapshotWindow(notebook).pages.at(PagePaths).pageId;
    // The Paths tab shows a recording page; PageWindows keeps its recorders too, which the
    // Page button must leave alone.
    const std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();
    // This recorder is an extra one that stands in neither PageWindows nor `recorders`, so a
    // command sent through PageWindows would reach a different window.
    const HWND onTop = LoadRecordingPage(PagePaths);
    // The notebook still holds the real page, because replacing the entries of PageWindows does
    // not touch it. The message puts the recorder under the Paths tab and answers zero on failure.
    ASSERT_NE(WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pathsPage), MPFROMHWND(onTop)),
              0);
    ASSERT_TRUE(tollvane::UserTurnToPage(notebook, pathsPage));

    ASSERT_TRUE(UserClick(Control(main, CMD_OPTIMIZE_PAGE)));

    // One message in the whole log means that neither the pages in PageWindows nor a second
    // command were involved.
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].page, onTop);
    EXPECT_EQ(Received()[0].message, WM_COMMAND);
    EXPECT_EQ(Received()[0].mp1, MPFROMSHORT(CMD_OPTIMIZE_PAGE));
    EXPECT_TRUE(CommandsReceived(recorders).empty());
}

TEST_F(MainWindowTest, UnknownCommandsDoNothing) {
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    // DID_OK has no row on the main window: it is swallowed, not handed to the default
    // handling, so the window stays.
    EXPECT_EQ(WinSendMsg(main, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 0);
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(tollvane::IsDialogDismissed(main));
    EXPECT_TRUE(tollvane::WindowExists(main));
}

TEST_F(MainWindowTest, ExitEndsTheMainDialogWithoutTouchingThePages) {
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    ASSERT_TRUE(UserClick(Control(main, CMD_EXIT)));
    EXPECT_TRUE(tollvane::IsDialogDismissed(main));
    // An empty log shows that Exit sends the pages no CMD_SAVE.
    EXPECT_TRUE(Received().empty());
}

}  // namespace
}  // namespace frame_test
