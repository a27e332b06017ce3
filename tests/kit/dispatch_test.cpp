// The scan of the message and command tables that every dialog procedure goes through.

#include <vector>

#include "kit/dispatch.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

struct Call {
    HWND window;
    ULONG message;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

MRESULT Record(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    calls.push_back({window, message, mp1, mp2});
    return 42;
}

// A row behind the zero row is never reached.
const MessageRow Messages[] = {
    {WM_HELP, Record},
    {WM_COMMAND, Record},
    {0, nullptr},
    {WM_CLOSE, Record},
};

const CommandRow Commands[] = {
    {5, Record},
    {990, Record},
    {0, nullptr},
    {6, Record},
};

MRESULT TableDialog(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(Messages, window, message, mp1, mp2);
}

const MessageRow ClosingMessages[] = {{WM_CLOSE, Record}, {0, nullptr}};

MRESULT ClosingDialog(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(ClosingMessages, window, message, mp1, mp2);
}

class DispatchTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        calls.clear();
    }
};

TEST_F(DispatchTest, AMessageWithARowReachesItsHandlerUnchanged) {
    EXPECT_EQ(DispatchMessage(Messages, 77, WM_COMMAND, -3, MPFROM2SHORT(1, 2)), 42);
    EXPECT_EQ(calls, (std::vector<Call>{{77, WM_COMMAND, -3, MPFROM2SHORT(1, 2)}}));
}

TEST_F(DispatchTest, AMessageWithoutARowGetsTheDefaultDialogHandling) {
    // The default handling ends a dialog on WM_CLOSE; a row for WM_CLOSE takes it over.
    const HWND plain = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TableDialog, NULLHANDLE, 15, nullptr);
    const HWND closing =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ClosingDialog, NULLHANDLE, 15, nullptr);
    ASSERT_NE(plain, NULLHANDLE);
    ASSERT_NE(closing, NULLHANDLE);
    calls.clear();

    // The default handling cancels through the dialog's WM_COMMAND row; the WM_CLOSE row
    // behind the zero row is never reached.
    EXPECT_EQ(WinSendMsg(plain, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(tollvane::IsDialogDismissed(plain));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, WM_COMMAND) << "the row behind the zero row was reached";
    EXPECT_EQ(SHORT1FROMMP(calls[0].mp1), DID_CANCEL);

    EXPECT_EQ(WinSendMsg(closing, WM_CLOSE, 0, 0), 42);
    EXPECT_FALSE(tollvane::IsDialogDismissed(closing));
}

TEST_F(DispatchTest, TheZeroRowIsNeverGivenAMessage) {
    // The zero row has no handler: comparing it would call nothing.
    EXPECT_EQ(DispatchMessage(Messages, 77, 0, 0, 0), WinDefDlgProc(77, 0, 0, 0));
    EXPECT_EQ(DispatchCommand(Commands, 77, WM_COMMAND, MPFROMSHORT(0), 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, OnlyTheLowHalfOfTheFirstParameterNamesTheCommand) {
    const MPARAM mp1 = MPFROM2SHORT(990, 0x1234);
    EXPECT_EQ(DispatchCommand(Commands, 77, WM_COMMAND, mp1, 9), 42);
    EXPECT_EQ(calls, (std::vector<Call>{{77, WM_COMMAND, mp1, 9}}));
}

TEST_F(DispatchTest, ACommandWithoutARowIsSwallowed) {
    for (const USHORT command : {USHORT{6}, USHORT{7}, USHORT{0xFFFF}}) {
        EXPECT_EQ(DispatchCommand(Commands, 77, WM_COMMAND, MPFROMSHORT(command), 0), 0) << command;
    }
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace frame_test
