// The dialog procedure that every page shares: the page's own rows come first, the rows every
// page has answer the rest, and anything else gets the default dialog handling.

#include <vector>

#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "kit/page_procedure.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

std::vector<ULONG> seen;

MRESULT Note(HWND, ULONG message, MPARAM mp1, MPARAM) {
    seen.push_back(message == WM_COMMAND ? SHORT1FROMMP(mp1) : message);
    return 7;
}

const CommandRow OwnCommands[] = {{CMD_SAVE, Note}, {DID_CANCEL, Note}, {0, nullptr}};
const MessageRow OwnMessages[] = {{WM_INITDLG, Note}, {0, nullptr}};
const PageRows OwnRows = {19, DestroyThePage, OwnMessages, OwnCommands};
const PageRows BareRows = {19, AnswerOne};

MRESULT OwnPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<OwnRows>(window, message, mp1, mp2);
}

MRESULT BarePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<BareRows>(window, message, mp1, mp2);
}

class PageProcedureTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        seen.clear();
    }
    HWND Load(PFNWP procedure) {
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, 15, nullptr);
    }
};

TEST_F(PageProcedureTest, ThePagesOwnRowsComeBeforeTheStandardOnes) {
    const HWND page = Load(OwnPage);
    ASSERT_NE(page, NULLHANDLE);
    EXPECT_EQ(seen, std::vector<ULONG>{WM_INITDLG}) << "Load runs inside the load";

    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROM2SHORT(CMD_SAVE, 0x55), 0), 7);
    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0), 7);
    EXPECT_EQ(seen, (std::vector<ULONG>{WM_INITDLG, CMD_SAVE, DID_CANCEL}));

    // Rows the page does not list: the standard answers.
    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(CMD_OPTIMIZE_PAGE), 0), 0);
    EXPECT_EQ(WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(3, 1), 0), 0);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1);
    EXPECT_FALSE(tollvane::WindowExists(page)) << "DID_OK is the page's own answer";
}

TEST_F(PageProcedureTest, APageWithoutRowsOfItsOwnAnswersTheStandardRows) {
    ASSERT_NE(CreateHelp(), NULLHANDLE);
    const HWND page = Load(BarePage);
    ASSERT_NE(page, NULLHANDLE);

    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0), 1);
    EXPECT_EQ(WinSendMsg(page, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 1);
    EXPECT_TRUE(tollvane::WindowExists(page)) << "AnswerOne keeps the page";
    EXPECT_EQ(WinSendMsg(page, WM_HELP, 0, 0), 0);
    EXPECT_EQ(display_.HelpPanelsShown(), std::vector<ULONG>{19});

    // A message that no table names gets the default dialog handling: WM_CLOSE cancels.
    EXPECT_EQ(WinSendMsg(page, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(tollvane::IsDialogDismissed(page));
}

}  // namespace
}  // namespace frame_test
