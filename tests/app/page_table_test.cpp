// Creating a page in the notebook, and the rows that every page answers.

#include <vector>

#include "app/main_window.h"
#include "app/page_table.h"
#include "kit/command_ids.h"
#include "kit/dispatch.h"
#include "kit/file_settings.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using tollvane::SnapshotWindow;
using tollvane::WindowExists;

// What a page saw while it loaded.
HWND loadedWindow = NULLHANDLE;
HWND parentWhileLoading = NULLHANDLE;

MRESULT NoteLoad(HWND window, ULONG, MPARAM, MPARAM) {
    loadedWindow = window;
    parentWhileLoading = WinQueryWindow(window, QW_PARENT);
    return 0;
}

const MessageRow NotingMessages[] = {{WM_INITDLG, NoteLoad}, {0, nullptr}};

MRESULT NotingPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(NotingMessages, window, message, mp1, mp2);
}

const MessageRow QuietMessages[] = {{WM_INITDLG, AnswerZero}, {0, nullptr}};

// The main window's template without its pages: a bare notebook to create pages in.
MRESULT QuietWindow(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(QuietMessages, window, message, mp1, mp2);
}

class CreatePageTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        loadedWindow = NULLHANDLE;
        parentWhileLoading = NULLHANDLE;
        const HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, QuietWindow, NULLHANDLE,
                                      MAIN_WINDOW_TEMPLATE, nullptr);
        notebook_ = Control(frame, ID_NOTEBOOK);
        ASSERT_NE(notebook_, NULLHANDLE);
        pageId_ = LONGFROMMR(WinSendMsg(notebook_, BKM_INSERTPAGE, 0,
                                        MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_FIRST)));
        ASSERT_NE(pageId_, 0u);
    }

    tollvane::NotebookPageView Page() const {
        const tollvane::WindowSnapshot book = SnapshotWindow(notebook_);
        return book.pages.size() == 1 ? book.pages[0] : tollvane::NotebookPageView{};
    }

    HWND notebook_ = NULLHANDLE;
    ULONG pageId_ = 0;
};

TEST_F(CreatePageTest, LoadsThePageIntoTheNotebookWithItsTabText) {
    const PageTableRow row = {"About", 12, NotingPage};
    const HWND page = CreatePage(notebook_, "Product", pageId_, row);

    ASSERT_NE(page, NULLHANDLE);
    EXPECT_EQ(loadedWindow, page) << "the page loads inside CreatePage";
    EXPECT_EQ(parentWhileLoading, notebook_);
    const tollvane::WindowSnapshot window = SnapshotWindow(page);
    EXPECT_EQ(window.templateId, 12u);
    EXPECT_EQ(window.owner, notebook_);
    EXPECT_EQ(Page().pageWindow, page);
    EXPECT_EQ(Page().tabText, "Product");
}

TEST_F(CreatePageTest, NoWindowFromTheTemplateGivesNoPage) {
    const PageTableRow row = {"Missing", 999, NotingPage};
    EXPECT_EQ(CreatePage(notebook_, "Missing", pageId_, row), NULLHANDLE);
    EXPECT_EQ(loadedWindow, NULLHANDLE);
    EXPECT_EQ(Page().pageWindow, NULLHANDLE);
    EXPECT_EQ(Page().tabText, "");
}

TEST_F(CreatePageTest, RefusedByTheNotebookGivesNoPageAndLeavesTheWindowUnattached) {
    const PageTableRow row = {"About", 12, NotingPage};
    EXPECT_EQ(CreatePage(notebook_, "About", pageId_ + 1000, row), NULLHANDLE);
    ASSERT_NE(loadedWindow, NULLHANDLE);
    EXPECT_TRUE(WindowExists(loadedWindow));
    EXPECT_EQ(Page().pageWindow, NULLHANDLE);
    EXPECT_EQ(Page().tabText, "");
}

// Every page, as the main window creates it, answers the standard rows: Cancel and unknown
// commands, help, and OK, which ends the page except where nothing could bring it back.
TEST_F(FrameTest, EveryPageAnswersTheStandardRows) {
    struct Case {
        PageIndex page;
        USHORT panel;
        bool okDestroys;
    };
    const std::vector<Case> cases = {
        {PageShell, 5, true},         {PageStartup, 3, true},    {PageTasking, 8, true},
        {PagePaths, 6, true},         {PageSystem, 7, true},     {PageSwapFile, 4, true},
        {PageFatCache, 2, false},     {PageHpfsCache, 10, true}, {PageDosSettings, 9, false},
        {PageUserSettings, 11, true}, {PageAbout, 12, false},
    };
    LoadMainWindow();
    ASSERT_NE(CreateHelp(), NULLHANDLE);

    for (const Case& c : cases) {
        SCOPED_TRACE(PageTable[c.page].tabText);
        const HWND page = PageWindows[c.page];
        ASSERT_NE(page, NULLHANDLE);
        display_.ClearRecords();

        // Only the low half of the first parameter names the command.
        EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROM2SHORT(DID_CANCEL, 0x7777), 0), 1);
        EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(4711), 0), 0);
        EXPECT_TRUE(WindowExists(page));

        EXPECT_EQ(WinSendMsg(page, WM_HELP, 0, 0), 0);
        EXPECT_EQ(display_.HelpPanelsShown(), std::vector<ULONG>{c.panel});

        EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1);
        EXPECT_EQ(WindowExists(page), !c.okDestroys);
        EXPECT_TRUE(display_.MessageBoxes().empty());
    }
    // A page that ended itself keeps its entry; what is sent to it does nothing.
    EXPECT_EQ(WinSendMsg(PageWindows[PageShell], WM_COMMAND, MPFROMSHORT(CMD_SAVE), 0), 0);
}

}  // namespace
}  // namespace frame_test
