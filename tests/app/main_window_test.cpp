// The main window: its set-up, Help for the page on top, the Save sequence, Exit, and the
// Optimize and Undo buttons.

#include <filesystem>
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

// Works on the log that the recording pages fill, so its tests call ReplacePagesWithRecorders
// before they act and hand the returned handles to CommandsReceived.
class MainWindowTest : public FrameTest {
  protected:
    // The page (by index) and command of every WM_COMMAND that reached a recording page.
    std::vector<std::pair<std::size_t, USHORT>> CommandsReceived(
        const std::array<HWND, PageCount>& recorders) const {
        // The pages are identified by the handles in `recorders`, not by PageWindows, so a test
        // may overwrite an entry of PageWindows and still get the right index.
        std::vector<std::pair<std::size_t, USHORT>> commands;
        for (const ReceivedMessage& received : Received()) {
            if (received.message != WM_COMMAND) {
                continue;
            }
            for (std::size_t index = 0; index < PageCount; ++index) {
                // A recording page outside the array matches no index, and its commands are left
                // out of the result without a failure.
                if (recorders[index] == received.page) {
                    commands.emplace_back(index, SHORT1FROMMP(received.mp1));
                }
            }
        }
        return commands;
    }
};

TEST_F(MainWindowTest, InitialiseBuildsTheWindowAndItsElevenPagesInTabOrder) {
    // The size is set before loading, because the window is centred while it loads. With an odd
    // width the halving can round down: a window 600 wide would start at 401 / 2 = 200.
    display_.SetScreenSize({1001, 700});
    const HWND main = LoadMainWindow();
    ASSERT_NE(main, NULLHANDLE);

    const tollvane::WindowSnapshot window = SnapshotWindow(main);
    // The title names the CONFIG.SYS being edited; the window-list entry names the program.
    EXPECT_EQ(window.text, "Tollvane - C:\\CONFIG.SYS");
    EXPECT_EQ(display_.SwitchEntryTitle(), "Tollvane");
    EXPECT_EQ(window.x, (1001 - window.cx) / 2);
    EXPECT_EQ(window.y, (700 - window.cy) / 2);

    const HWND notebook = Control(main, ID_NOTEBOOK);
    EXPECT_EQ(tollvane::FocusWindow(), Control(PageWindows[PageShell], 3))
        << "the focus starts on the first control of the page on top";
    const tollvane::WindowSnapshot book = SnapshotWindow(notebook);
    EXPECT_EQ(book.tabWidth, 90);
    EXPECT_EQ(book.tabHeight, 25);
    for (const ULONG region : {BKA_BACKGROUNDPAGECOLORINDEX, BKA_BACKGROUNDMAJORCOLORINDEX,
                               BKA_BACKGROUNDMINORCOLORINDEX}) {
        // The check is fatal because the next line indexes the colours with this number.
        ASSERT_LT(region, book.colours.size());
        EXPECT_EQ(book.colours[region], CLR_PALEGRAY) << "region " << region;
    }

    // The position in this list is the page index and the number is the dialog template. The two
    // are unrelated: Startup is at index 1 and comes from template 3.
    const std::vector<std::pair<std::string, ULONG>> tabs = {
        {"Shell", 5},        {"Startup", 3},        {"Task Settings", 8}, {"Paths", 6},
        {"System", 7},       {"SwapFile", 4},       {"FAT Cache", 2},     {"HPFS Cache", 10},
        {"DOS Settings", 9}, {"User Settings", 11}, {"About", 12},
    };
    // Fatal, since the loop below indexes the notebook's pages by the length of `tabs`.
    ASSERT_EQ(book.pages.size(), tabs.size());
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        SCOPED_TRACE(tabs[index].first);
        EXPECT_EQ(book.pages[index].tabText, tabs[index].first);
        EXPECT_NE(book.pages[index].pageWindow, NULLHANDLE);
        // Ties the three orders together: tab position, entry in PageWindows and PageIndex must
        // agree, and the other tests rely on this when they index by page.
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
    // The help instance is created after the window has loaded, so a Help button that settled at
    // load time whether help exists would fail here.
    ASSERT_NE(CreateHelp(), NULLHANDLE);
    const HWND notebook = Control(main, ID_NOTEBOOK);
    const tollvane::WindowSnapshot book = SnapshotWindow(notebook);
    ASSERT_EQ(book.pages.size(), PageCount);

    for (const tollvane::NotebookPageView& page : book.pages) {
        ASSERT_TRUE(tollvane::UserTurnToPage(notebook, page.pageId));
        ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    }
    // The panel numbers equal the pages' template numbers, in tab order: Shell 5, Startup 3, Task
    // Settings 8 and so on to About 12.
    EXPECT_EQ(display_.HelpPanelsShown(), (std::vector<ULONG>{5, 3, 8, 6, 7, 4, 2, 10, 9, 11, 12}));
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(MainWindowTest, HelpWithoutHelpInstanceSaysSoOncePerRequest) {
    const HWND main = LoadMainWindow();
    // Drops whatever was recorded during loading, so that the count below covers the two clicks
    // alone.
    display_.ClearRecords();
    ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    ASSERT_TRUE(UserClick(Control(main, ID_HELP_BUTTON)));
    // Fatal, because the next lines read entries 0 and 1.
    ASSERT_EQ(display_.MessageBoxes().size(), 2u);
    EXPECT_EQ(display_.MessageBoxes()[0].text, "Help not available.");
    EXPECT_EQ(display_.MessageBoxes()[1].text, "Help not available.");
}

TEST_F(MainWindowTest, SaveReachesThePagesInSaveOrderThenRefreshesTheUserSettingsPage) {
    const HWND main = LoadMainWindow();
    // The recorders come after the window, since loading it fills PageWindows with the real pages
    // and would overwrite them.
    const std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();
    // Set after loading, so that nothing done while loading can change it again.
    CommentsEnabled = 0;

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    // The save order is not the tab order: Paths and System come before Task Settings, which is
    // the third tab. The About page gets nothing, so ten Saves and one Refresh make eleven
    // commands.
    const std::vector<std::pair<std::size_t, USHORT>> expected = {
        {PageShell, CMD_SAVE},        {PageStartup, CMD_SAVE},         {PagePaths, CMD_SAVE},
        {PageSystem, CMD_SAVE},       {PageTasking, CMD_SAVE},         {PageSwapFile, CMD_SAVE},
        {PageFatCache, CMD_SAVE},     {PageHpfsCache, CMD_SAVE},       {PageDosSettings, CMD_SAVE},
        {PageUserSettings, CMD_SAVE}, {PageUserSettings, CMD_REFRESH},
    };
    EXPECT_EQ(CommandsReceived(recorders), expected);
    // CommandsReceived keeps only the low half of the first parameter. This loop checks what it
    // drops: the high half and the second parameter must both be zero.
    for (const ReceivedMessage& received : Received()) {
        EXPECT_EQ(received.mp1, MPFROMSHORT(SHORT1FROMMP(received.mp1))) << "high half set";
        EXPECT_EQ(received.mp2, 0);
    }
    EXPECT_TRUE(driver_.ModalTemplates().empty()) << "no comments dialog without CommentsEnabled";
    EXPECT_FALSE(tollvane::IsDialogDismissed(main));
}

// The comments go at the top of the files that a Save changed: the dialog comes after every
// page has saved and the Refresh is done, owned by the main window. A Save that changed no file
// offers none.
TEST_F(MainWindowTest, SaveWithCommentsEnabledOpensTheCommentsDialogLast) {
    // The path and the file must be in place before the window loads, because the pages read their
    // statements while they are created.
    ConfigFile = Path("CONFIG.SYS");
    WriteFile(ConfigFile, "BUFFERS=30\r\n");
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    CommentsEnabled = 1;
    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));
    // The recorders write nothing, so this first Save leaves CONFIG.SYS as it was, even though all
    // eleven commands went out.
    EXPECT_TRUE(driver_.ModalTemplates().empty()) << "no file changed: no comments";
    EXPECT_EQ(Received().size(), 11u);

    // The System page's Save changes CONFIG.SYS.
    ReplacePagesWithRecorders();
    // The action is installed after ReplacePagesWithRecorders, which would otherwise remove it.
    OnRecordedCommand([this](HWND page, USHORT command) {
        if (page == PageWindows[PageSystem] && command == CMD_SAVE) {
            // The new text has the same length as the old one, 30 against 50, so a check of the
            // file size alone would miss the change.
            WriteFile(ConfigFile, "BUFFERS=50\r\n");
        }
    });
    // The script step fills these two by reference. That works because the modal loop runs inside
    // the click below, while they are still in scope.
    std::size_t commandsBeforeDialog = 0;
    HWND dialogOwner = NULLHANDLE;
    driver_.Then([&](HWND dialog) {
        commandsBeforeDialog = Received().size();
        dialogOwner = SnapshotWindow(dialog).owner;
        UserClick(Control(dialog, DID_CANCEL));
    });

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    EXPECT_EQ(driver_.ModalTemplates(), std::vector<ULONG>{15});
    // Eleven commands before the dialog and still eleven after it: the dialog came after the
    // Refresh, and nothing was sent once it had closed.
    EXPECT_EQ(commandsBeforeDialog, 11u);
    EXPECT_EQ(Received().size(), 11u);
    EXPECT_EQ(dialogOwner, main);
}

TEST_F(MainWindowTest, SaveGoesOnPastPagesThatAreMissingOrDestroyed) {
    const HWND main = LoadMainWindow();
    std::array<HWND, PageCount> recorders = ReplacePagesWithRecorders();
    CommentsEnabled = 0;
    // Two different ways to lose a page. Startup has no handle at all, while the entry for Paths
    // still holds the handle of a window that is gone.
    PageWindows[PageStartup] = NULLHANDLE;
    WinDestroyWindow(recorders[PagePaths]);

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    // Eleven commands less the Saves of Startup and Paths leave nine; the order of the others does
    // not change.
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

    // The Global button does not pass on its own command: each page receives CMD_OPTIMIZE_PAGE, as
    // if its own optimizing had been asked for. The About page is left out, and no Refresh
    // follows.
    std::vector<std::pair<std::size_t, USHORT>> expected;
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
    // ReplacePagesWithRecorders changes PageWindows only, and the notebook still shows its real
    // pages. This extra recorder is therefore attached to the Paths tab by hand.
    const HWND onTop = LoadRecordingPage(PagePaths);
    // The notebook answers zero when it refuses the window; going on would then test the real
    // page.
    ASSERT_NE(WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pathsPage), MPFROMHWND(onTop)),
              0);
    ASSERT_TRUE(tollvane::UserTurnToPage(notebook, pathsPage));

    ASSERT_TRUE(UserClick(Control(main, CMD_OPTIMIZE_PAGE)));

    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].page, onTop);
    EXPECT_EQ(Received()[0].message, WM_COMMAND);
    EXPECT_EQ(Received()[0].mp1, MPFROMSHORT(CMD_OPTIMIZE_PAGE));
    // The recorder on top is not in the array, so it does not count here. An entry would mean that
    // the button went through PageWindows instead of asking the notebook for its top page.
    EXPECT_TRUE(CommandsReceived(recorders).empty());
}

TEST_F(MainWindowTest, UnknownCommandsDoNothing) {
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    // DID_OK has no row on the main window: it is swallowed, not handed to the default
    // handling, so the window stays.
    EXPECT_EQ(WinSendMsg(main, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 0);
    EXPECT_TRUE(Received().empty());
    // A dismissed dialog can still exist as a window, so both conditions are checked.
    EXPECT_FALSE(tollvane::IsDialogDismissed(main));
    EXPECT_TRUE(tollvane::WindowExists(main));
}

TEST_F(MainWindowTest, ExitEndsTheMainDialogWithoutTouchingThePages) {
    const HWND main = LoadMainWindow();
    ReplacePagesWithRecorders();
    ASSERT_TRUE(UserClick(Control(main, CMD_EXIT)));
    EXPECT_TRUE(tollvane::IsDialogDismissed(main));
    // The log must hold nothing at all, which rules out a Save or a Refresh on the way out.
    EXPECT_TRUE(Received().empty());
}

// The main window with its real pages over a CONFIG.SYS and an AUTOEXEC.BAT in the test's
// directory, the Insert comments dialog switched off.
class MainWindowSaveTest : public FrameTest {
  protected:
    // Control ids count within one page only: 3 is the buffers field on the System page and the
    // maximum wait on Task Settings. Always pair an id with its page.
    static constexpr ULONG kBuffersField = 3;  // System page
    static constexpr ULONG kKeysBox = 8;       // System page
    static constexpr ULONG kMaxWaitField = 3;  // Task Settings page
    static constexpr ULONG kCommentsBox = 11;  // User settings page

    // Points the program's file names, the temporary ones included, into the test's directory and
    // writes both files before loading, because the pages read them then. Without a second
    // argument AUTOEXEC.BAT exists but is empty.
    HWND LoadMainWindowOn(const std::string& config, const std::string& autoexec = "") {
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
        AutoexecFile = Path("AUTOEXEC.BAT");
        AutoexecTemp = Path("~AUTOEXE.TMP");
        WriteFile(ConfigFile, config);
        WriteFile(AutoexecFile, autoexec);
        const HWND main = LoadMainWindow();
        // Not an ASSERT, because a fatal assertion can only be used in a function that returns
        // void.
        EXPECT_NE(main, NULLHANDLE);
        // Comments are switched off in both places, the box on the page and the variable, so that
        // the two agree when a Save runs.
        WinSendDlgItemMsg(PageWindows[PageUserSettings], kCommentsBox, BM_SETCHECK, MPFROMSHORT(0),
                          MPVOID);
        CommentsEnabled = 0;
        // From here on Boxes() lists only what the test itself causes.
        display_.ClearRecords();
        return main;
    }

    // Replaces the text of the field rather than adding to it: typing 50 over 30 gives 50. The
    // page handle is looked up at the time of the call.
    static void TypeOn(PageIndex page, ULONG field, const std::string& text) {
        EXPECT_TRUE(tollvane::UserTypeText(Control(PageWindows[page], field), text));
    }
    static std::string TextOn(PageIndex page, ULONG field) {
        return WinQueryDlgItemText(PageWindows[page], field, 1000);
    }

    // The boxes shown, as "title: text".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            boxes.push_back(box.title + ": " + box.text);
        }
        return boxes;
    }
};

// Nothing changed, or a field typed back to exactly what it showed: the Save writes nothing,
// offers no comments although they are switched on, and says that there was nothing to save.
TEST_F(MainWindowSaveTest, ASaveOfNothingChangedSaysSoAndOffersNoComments) {
    // Small letters and bare line feeds, unlike the data of the other tests, so that a rewrite in
    // another form would show when the bytes are compared.
    const std::string config = "buffers=30\nset keys=on\n";
    const std::string autoexec = "prompt $p$g\n";
    const HWND main = LoadMainWindowOn(config, autoexec);
    // LoadMainWindowOn has just switched the comments off, so they are switched on again after it.
    WinSendDlgItemMsg(PageWindows[PageUserSettings], kCommentsBox, BM_SETCHECK, MPFROMSHORT(1),
                      MPVOID);
    CommentsEnabled = 1;
    // Both rounds use the same window. The second one types 45 and then 30 again, so a page that
    // only noted that typing took place would wrongly count as changed.
    for (const bool typedBack : {false, true}) {
        SCOPED_TRACE(typedBack ? "typed back" : "untouched");
        if (typedBack) {
            TypeOn(PageSystem, kBuffersField, "45");
            TypeOn(PageSystem, kBuffersField, "30");
        }
        ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));
        EXPECT_TRUE(driver_.ModalTemplates().empty());
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_EQ(TvQueryStatusText(main, TVSL_SAVED), "Nothing to save: no setting was changed");
        EXPECT_EQ(ReadFile(ConfigFile), config);
        EXPECT_EQ(ReadFile(AutoexecFile), autoexec);
    }
}

// Another program changed BUFFERS= and SET KEYS= after the pages read them; the user changed
// only the buffers. The Save asks before writing over the other program's value; No keeps it,
// and the Refresh shows it. SET KEYS=, which the user did not touch, keeps its edit either way.
class OtherProgramEditTest : public MainWindowSaveTest,
                             public ::testing::WithParamInterface<ULONG> {};

TEST_P(OtherProgramEditTest, TheUsersChangeIsWrittenOverItOnlyOnYes) {
    const bool yes = GetParam() == MBID_YES;
    const HWND main = LoadMainWindowOn("BUFFERS=30\r\nSET KEYS=OFF\r\n");
    // Three values now compete: the page read 30, the user types 50 and the file then gets 99. The
    // order matters, since the file must change after the page has read it.
    TypeOn(PageSystem, kBuffersField, "50");
    WriteFile(ConfigFile, "BUFFERS=99\r\nSET KEYS=ON\r\n");
    // Queued before the click, because the box is shown and answered while the click is still
    // being handled.
    driver_.AnswerBox(GetParam());

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    // One box although two statements differ from what was read: SET KEYS= was not changed on the
    // page, so it raises no question.
    ASSERT_EQ(display_.MessageBoxes().size(), 1u);
    const tollvane::ShownMessageBox& box = display_.MessageBoxes()[0];
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text,
              "CONFIG.SYS was changed by another program since Tollvane read it: BUFFERS= now "
              "reads 99. Write 50 over it?");
    EXPECT_EQ(box.style & MB_YESNO, MB_YESNO);
    EXPECT_EQ(box.owner, PageWindows[PageSystem]);
    EXPECT_EQ(ReadFile(ConfigFile),
              yes ? "BUFFERS=50\r\nSET KEYS=ON\r\n" : "BUFFERS=99\r\nSET KEYS=ON\r\n");
    EXPECT_EQ(TextOn(PageSystem, kBuffersField), yes ? "50" : "99");
    // The page loaded with SET KEYS=OFF, so a checked box can only come from reading the file
    // again after the Save.
    EXPECT_TRUE(
        WinSendDlgItemMsg(PageWindows[PageSystem], kKeysBox, BM_QUERYCHECK, MPVOID, MPVOID) != 0);
}

// Runs the test once for each answer; the function returns the last part of the test's name, which
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Answers, OtherProgramEditTest, ::testing::Values(MBID_YES, MBID_NO),
                         [](const ::testing::TestParamInfo<ULONG>& answer) {
                             return answer.param == MBID_YES ? "Yes" : "No";
                         });

// CONFIG.SYS cannot be rewritten (a directory stands at the name of its temporary file): the
// page shows its message and keeps what the user typed through the Refresh, which reloads the
// other pages; the status line names the failure. Once the file can be written, the next Save
// writes the kept value.
TEST_F(MainWindowSaveTest, AFailedWriteKeepsTheTypedValueForTheNextSave) {
    const HWND main = LoadMainWindowOn("BUFFERS=30\r\nMAXWAIT=2\r\n");
    TypeOn(PageSystem, kBuffersField, "40");
    WriteFile(ConfigFile, "BUFFERS=30\r\nMAXWAIT=4\r\n");  // another program's edit
    std::filesystem::create_directory(ConfigTemp);

    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));

    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Error: Error writing BUFFERS setting to CONFIG.SYS file."});
    EXPECT_EQ(ReadFile(ConfigFile), "BUFFERS=30\r\nMAXWAIT=4\r\n");
    EXPECT_EQ(TextOn(PageSystem, kBuffersField), "40") << "the typed value stays";
    // The page read 2 at loading and nobody typed there, so 4 proves that the Refresh ran in spite
    // of the failed write.
    EXPECT_EQ(TextOn(PageTasking, kMaxWaitField), "4") << "the other pages are reloaded";
    const std::string status = TvQueryStatusText(main, TVSL_SAVED);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(status.rfind("Save failed: ", 0), 0u) << status;
    EXPECT_NE(status.find("CONFIG.SYS"), std::string::npos) << status;

    std::filesystem::remove(ConfigTemp);
    display_.ClearRecords();
    ASSERT_TRUE(UserClick(Control(main, CMD_SAVE)));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // The file still held BUFFERS=30, the value the page had read, so the second Save writes 40
    // without a question. MAXWAIT=4 from the other program stays.
    EXPECT_EQ(ReadFile(ConfigFile), "BUFFERS=40\r\nMAXWAIT=4\r\n");
    EXPECT_EQ(TvQueryStatusText(main, TVSL_SAVED).rfind("Saved:", 0), 0u);
}

// Exit with a changed field asks whether to save first; with nothing changed it asks nothing.
struct ExitCase {
    // Becomes the last part of the test's name, so it must be unique and without spaces.
    const char* name;
    bool change;
    // Queued in every case, even where no box is expected.
    ULONG answer;
    bool ends;
    // The exact contents expected in CONFIG.SYS after the click on Exit.
    const char* file;
};

class ExitTest : public MainWindowSaveTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, AsksBeforeLeavingUnsavedChanges) {
    const ExitCase& c = GetParam();
    const HWND main = LoadMainWindowOn("BUFFERS=30\r\nFILES=20\r\n");
    if (c.change) {
        TypeOn(PageSystem, kBuffersField, "40");
    }
    // With nothing changed the queued answer is Cancel. If a box did appear, the window would stay
    // open and the check of `ends` would fail as well.
    driver_.AnswerBox(c.answer);

    ASSERT_TRUE(UserClick(Control(main, CMD_EXIT)));

    if (c.change) {
        ASSERT_EQ(display_.MessageBoxes().size(), 1u);
        const tollvane::ShownMessageBox& box = display_.MessageBoxes()[0];
        EXPECT_EQ(box.title, "Exit");
        EXPECT_EQ(box.text, "Save the changes to CONFIG.SYS and AUTOEXEC.BAT before leaving?");
        EXPECT_EQ(box.style & 0x000F, MB_SAVEDISCARDCANCEL) << "the low bits name the buttons";
        EXPECT_EQ(box.owner, main);
    } else {
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
    }
    EXPECT_EQ(tollvane::IsDialogDismissed(main), c.ends);
    EXPECT_EQ(ReadFile(ConfigFile), c.file);
    if (!c.ends) {
        EXPECT_EQ(TextOn(PageSystem, kBuffersField), "40") << "the change is still there to save";
    }
}

// All four cases start from BUFFERS=30. Only Save turns it into 40, and only Cancel leaves the
// window open.
INSTANTIATE_TEST_SUITE_P(Answers, ExitTest,
                         ::testing::Values(ExitCase{"CancelStays", true, MBID_CANCEL, false,
                                                    "BUFFERS=30\r\nFILES=20\r\n"},
                                           ExitCase{"DiscardEndsWithoutWriting", true, MBID_DISCARD,
                                                    true, "BUFFERS=30\r\nFILES=20\r\n"},
                                           ExitCase{"SaveWritesThenEnds", true, MBID_SAVE, true,
                                                    "BUFFERS=40\r\nFILES=20\r\n"},
                                           ExitCase{"NothingChangedAsksNothing", false, MBID_CANCEL,
                                                    true, "BUFFERS=30\r\nFILES=20\r\n"}),
                         [](const ::testing::TestParamInfo<ExitCase>& test) {
                             return test.param.name;
                         });

// The Changes button lists what a Save would write; its Save button saves, Close writes
// nothing.
TEST_F(MainWindowSaveTest, ChangesListsThePendingStatementsAndItsSaveSaves) {
    const std::string config = "MAXWAIT=2\r\nBUFFERS=30\r\n";
    const HWND main = LoadMainWindowOn(config);
    TypeOn(PageTasking, kMaxWaitField, "5");
    // Close comes first: it writes nothing, so the same change is still pending for the second
    // round. The other way round, nothing would be left to list after the Save.
    for (const ULONG button : {DID_CANCEL, DID_OK}) {
        SCOPED_TRACE(button == DID_OK ? "Save" : "Close");
        std::vector<std::string> listed;
        driver_.Then([&](HWND dialog) {
            // The list is read before the button is clicked, since the click ends the dialog.
            listed = SnapshotWindow(Control(dialog, 3)).items;
            UserClick(Control(dialog, button));
        });
        ASSERT_TRUE(UserClick(Control(main, CMD_CHANGES)));
        EXPECT_EQ(listed, std::vector<std::string>{"CONFIG.SYS: MAXWAIT=2 -> MAXWAIT=5"});
        // After Close the file must match the original text byte for byte; after Save only the
        // MAXWAIT line differs, and the order of the lines is kept.
        EXPECT_EQ(ReadFile(ConfigFile), button == DID_OK ? "MAXWAIT=5\r\nBUFFERS=30\r\n" : config);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace frame_test
