/*
 * Exercises dialog windows from loading to destruction on a headless display, through the same Win
 * calls a program would use. A test registers or loads a template whose procedure is
 * RecordingProcedure, which logs a message in Inbox() and then answers through CurrentReaction(),
 * or through WinDefDlgProc when no reaction is set. Modal loops take user actions from the front
 * of driver.steps, so steps have to be queued before WinProcessDlg or WinDlgBox is called. The
 * tests then compare the inbox, the display's records and the loop's result. Inbox and reaction
 * are shared statics, so a test that changes the reaction midway affects the dialogs it has
 * already loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/windows/window_fixture.h"

namespace tollvane::testing {
namespace {

class DialogsTest : public WindowSystemTest {
  protected:
    void SetUp() override {
        // The base set-up resets the window system, the test templates, the inbox and the
        // reaction, and installs the display. It runs first so that the driver is attached to a
        // display already in use.
        WindowSystemTest::SetUp();
        display.SetDriver(&driver);
    }
    // The display holds only a pointer to this member. The base TearDown uninstalls the display
    // before either object is destroyed, so the pointer is not used after the driver is gone.
    ScriptedDriver driver;
};

// The usual subject of the modal tests: an entry field that comes first in tab order, a default
// button with id 1 (DID_OK) and a second button with id 2 (DID_CANCEL). A style passed to
// MakeControl replaces its default instead of adding to it, which is why kShown is repeated beside
// BS_DEFAULT.
DialogTemplate OkCancelDialog(ULONG id) {
    return MakeDialog(id, {MakeControl(ControlKind::EntryField, 3, "start"),
                           MakeControl(ControlKind::PushButton, 1, "OK", kShown | BS_DEFAULT),
                           MakeControl(ControlKind::PushButton, 2, "Cancel")});
}

// --- Loading -------------------------------------------------------------------------------

TEST_F(DialogsTest, LoadRunsInitDialogWithControlsInPlaceAndAnnouncesTheWindowsFirst) {
    // The label has WS_VISIBLE but no WS_TABSTOP. Although it is first in the template, the
    // initial focus must skip it and go to field 3.
    DialogTemplate t = MakeDialog(70, {MakeControl(ControlKind::Static, 5, "label", WS_VISIBLE),
                                       MakeControl(ControlKind::EntryField, 3, "start")});
    t.x = 15;
    t.cy = 40;
    RegisterTestTemplate(t);

    std::string seenInInit;
    size_t eventsAtInit = 0;
    // This runs inside WinLoadDlg, before the caller has the handle, so it works with w and only
    // stores what it sees. The checks wait until the load returns; an ASSERT macro could not be
    // used here anyway, because it needs a function returning void.
    CurrentReaction() = [&](HWND w, ULONG m, MPARAM, MPARAM) -> MRESULT {
        if (m == WM_INITDLG) {
            seenInInit = WinQueryDlgItemText(w, 3, 50);
            eventsAtInit = display.WindowEvents().size();
        }
        return 0;
    };
    int params = 42;
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 70, &params);
    ASSERT_NE(dialog, NULLHANDLE);

    const auto inits = ReceivedOf(dialog, WM_INITDLG);
    ASSERT_EQ(inits.size(), 1u);
    // WM_INITDLG carries the control due to get the focus in mp1 and the caller's parameter
    // pointer, unchanged, in mp2.
    EXPECT_EQ(HWNDFROMMP(inits[0].mp1), WinWindowFromID(dialog, 3)) << "first tab stop";
    EXPECT_EQ(PVOIDFROMMP(inits[0].mp2), &params);
    EXPECT_EQ(seenInInit, "start");
    EXPECT_EQ(FocusWindow(), WinWindowFromID(dialog, 3));

    // The dialog, then its controls, each announced before WM_INITDLG runs.
    ASSERT_EQ(eventsAtInit, 3u);
    const auto& events = display.WindowEvents();
    EXPECT_EQ(events[0].window, dialog);
    EXPECT_EQ(events[1].window, WinWindowFromID(dialog, 5));
    EXPECT_EQ(events[2].window, WinWindowFromID(dialog, 3));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, WindowEventKind::Created);
    }

    // Positions in pixels: dialog units times the display's scale (2 here).
    const WindowSnapshot s = SnapshotWindow(dialog);
    EXPECT_EQ(s.templateId, 70u);
    EXPECT_EQ(s.text, "Dialog 70");
    // The template's x of 15 becomes 30 and its cy of 40 becomes 80. The control's y below starts
    // from the 20 that MakeControl gives every control.
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.cy, 80);
    EXPECT_EQ(SnapshotWindow(WinWindowFromID(dialog, 3)).y, 40);
    EXPECT_EQ(WinQueryWindow(WinWindowFromID(dialog, 3), QW_OWNER), dialog);
}

TEST_F(DialogsTest, MissingTemplateOrParentLoadsNothing) {
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 9999, nullptr),
              NULLHANDLE);
    // Template 71 is registered so that the unknown parent handle is the one reason left for the
    // next load to fail.
    RegisterTestTemplate(MakeDialog(71, {}));
    EXPECT_EQ(WinLoadDlg(0x7FFFFFF, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 71, nullptr),
              NULLHANDLE);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 9999, nullptr),
              DID_ERROR);
    // A failed load must stop before the procedure hears anything, so not even WM_INITDLG may be
    // recorded.
    EXPECT_TRUE(Inbox().empty());
}

// --- Messages and destroyed handles --------------------------------------------------------

TEST_F(DialogsTest, MessagesReachTheProcedureUnchangedAndItsAnswerComesBack) {
    CurrentReaction() = [](HWND, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // The sum depends on both parameters: 40 and 2 come back as 42 only if neither is lost and
        // the answer is passed through.
        return m == WM_PAINT ? mp1 + mp2 : 0;
    };
    const HWND dialog = Load(MakeDialog(72, {}));
    EXPECT_EQ(WinSendMsg(dialog, WM_PAINT, 40, 2), 42);
    const auto paints = ReceivedOf(dialog, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].mp1, 40);
    EXPECT_EQ(paints[0].mp2, 2);
}

TEST_F(DialogsTest, DestroyedHandlesAnswerNothingAndAreNeverReused) {
    const HWND dialog = Load(OkCancelDialog(73));
    const HWND field = WinWindowFromID(dialog, 3);
    ASSERT_EQ(WinDestroyWindow(dialog), TRUE);
    // Creation and destruction have already filled the inbox. Emptying it here lets the later
    // check prove that nothing sent to a dead handle reached the procedure.
    Inbox().clear();

    EXPECT_EQ(WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(990), 0), 0);
    EXPECT_EQ(WinSendMsg(NULLHANDLE, WM_COMMAND, MPFROMSHORT(990), 0), 0);
    EXPECT_EQ(WinSendMsg(field, EM_QUERYTEXTLIMIT, 0, 0), 0);
    EXPECT_TRUE(Inbox().empty());
    EXPECT_EQ(WinSetDlgItemText(dialog, 3, "x"), FALSE);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 10), "");
    EXPECT_EQ(WinWindowFromID(dialog, 3), NULLHANDLE);
    EXPECT_EQ(WinDestroyWindow(dialog), FALSE);
    EXPECT_FALSE(UserClick(WinWindowFromID(dialog, 1)));

    // Loading the same template again is the likeliest way to get an old handle back. The stale
    // handle must stay dead, so a command sent to it may not turn up at the new dialog.
    const HWND again = Load(OkCancelDialog(73));
    EXPECT_NE(again, dialog);
    EXPECT_NE(WinWindowFromID(again, 3), field);
    EXPECT_EQ(WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(1), 0), 0);
    EXPECT_TRUE(ReceivedOf(again, WM_COMMAND).empty());
}

TEST_F(DialogsTest, EachWindowKeepsItsOwnPointerUntilItIsDestroyedAndFreesNothing) {
    // A dialog keeps what it was created with, as a dialog storing its state in its window does.
    std::string state = "the dialog's own";
    CurrentReaction() = [](HWND w, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (m == WM_INITDLG) {
            // The second dialog goes through Load, which passes nullptr as its parameters, so the
            // same code stores a null pointer there.
            WinSetWindowPtr(w, QWL_USER, PVOIDFROMMP(mp2));
        }
        return WinDefDlgProc(w, m, mp1, mp2);
    };
    RegisterTestTemplate(OkCancelDialog(76));
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 76, &state);
    const HWND other = Load(OkCancelDialog(77));  // its WM_INITDLG carried no parameters
    EXPECT_EQ(WinQueryWindowPtr(dialog, QWL_USER), &state);
    EXPECT_EQ(WinQueryWindowPtr(other, QWL_USER), nullptr);
    EXPECT_EQ(WinQueryWindowPtr(WinWindowFromID(dialog, 3), QWL_USER), nullptr);

    int number = 7;
    EXPECT_EQ(WinSetWindowPtr(other, QWL_USER, &number), TRUE);
    EXPECT_EQ(WinQueryWindowPtr(other, QWL_USER), &number);
    EXPECT_EQ(WinQueryWindowPtr(dialog, QWL_USER), &state);
    // Index 4 is refused rather than mapped to the user pointer: the set fails, the query gives
    // null, and the pointer stored before is still &number.
    EXPECT_EQ(WinSetWindowPtr(other, 4, &state), FALSE);
    EXPECT_EQ(WinQueryWindowPtr(other, 4), nullptr);
    EXPECT_EQ(WinQueryWindowPtr(other, QWL_USER), &number);

    // Still there while the window hears of its destruction; gone with the window, not freed.
    void* atDestroy = nullptr;
    CurrentReaction() = [&](HWND w, ULONG m, MPARAM, MPARAM) -> MRESULT {
        if (m == WM_DESTROY && w == dialog) {
            atDestroy = WinQueryWindowPtr(w, QWL_USER);
        }
        return 0;
    };
    ASSERT_EQ(WinDestroyWindow(dialog), TRUE);
    EXPECT_EQ(atDestroy, &state);
    EXPECT_EQ(WinQueryWindowPtr(dialog, QWL_USER), nullptr);
    EXPECT_EQ(WinSetWindowPtr(dialog, QWL_USER, &number), FALSE);
    EXPECT_EQ(WinSetWindowPtr(NULLHANDLE, QWL_USER, &number), FALSE);
    EXPECT_EQ(state, "the dialog's own");
}

TEST_F(DialogsTest, DestroyingSendsDestroyToTheWindowFirstThenToPagesInsideIt) {
    const HWND main = Load(MakeDialog(
        74, {MakeControl(ControlKind::Notebook, 2), MakeControl(ControlKind::EntryField, 3)}));
    const HWND book = WinWindowFromID(main, 2);
    RegisterTestTemplate(MakeDialog(75, {MakeControl(ControlKind::EntryField, 4)}));
    // The notebook is both parent and owner of the page, so destroying main has to reach the page
    // through the notebook.
    const HWND page = WinLoadDlg(book, book, RecordingProcedure, NULLHANDLE, 75, nullptr);
    WinSetDlgItemText(page, 4, "C:\\CONFIG.SYS");

    // The page reads its field while it is being destroyed, as a page storing its choices does.
    std::string readAtDestroy;
    std::vector<HWND> destroyOrder;
    CurrentReaction() = [&](HWND w, ULONG m, MPARAM, MPARAM) -> MRESULT {
        if (m == WM_DESTROY) {
            destroyOrder.push_back(w);
            if (w == page) {
                readAtDestroy = WinQueryDlgItemText(w, 4, 100);
            }
        }
        return 0;
    };
    display.ClearRecords();
    WinDestroyWindow(main);

    // Only main and page run RecordingProcedure, so the notebook and the entry fields do not
    // appear here. Messages go from the outside in, the reverse of the order in which the display
    // is told below.
    EXPECT_EQ(destroyOrder, (std::vector<HWND>{main, page}));
    EXPECT_EQ(readAtDestroy, "C:\\CONFIG.SYS");
    EXPECT_FALSE(WindowExists(page));
    EXPECT_FALSE(WindowExists(book));

    // The display hears of every window, each child before its parent.
    std::vector<HWND> told;
    for (const WindowEvent& e : display.WindowEvents()) {
        if (e.kind == WindowEventKind::Destroyed) {
            told.push_back(e.window);
        }
    }
    // The five are main, its notebook and entry field, the page, and the page's own entry field.
    ASSERT_EQ(told.size(), 5u);
    EXPECT_EQ(told.back(), main);
    // Gives the index at which a handle was reported, or told.size() if it was not reported.
    auto position = [&](HWND h) { return std::find(told.begin(), told.end(), h) - told.begin(); };
    EXPECT_LT(position(page), position(book));
}

// --- The default dialog procedure and modal loops ------------------------------------------

TEST_F(DialogsTest, CloseDismissesADialogThatDoesNotHandleIt) {
    const HWND dialog = Load(MakeDialog(76, {}));
    EXPECT_EQ(WinSendMsg(dialog, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsDialogDismissed(dialog));
    EXPECT_FALSE(SnapshotWindow(dialog).visible);
    // A dialog keeps its first dismiss result: this later DID_OK does not replace the DID_CANCEL
    // that closing it left behind.
    EXPECT_EQ(WinDefDlgProc(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), 0), 0);
    // Dismissed before it runs: WinProcessDlg ends at once with that result.
    EXPECT_EQ(WinProcessDlg(dialog), DID_CANCEL);
    // No loop was recorded, so WinProcessDlg returned the stored result without starting one.
    EXPECT_TRUE(display.ModalLoops().empty());
}

// Dismisses with 1 for OK and 0 for Cancel. The 0 differs from DID_CANCEL, so a test can tell the
// dialog's own Cancel from a dismissal by the default procedure or the loop. WM_CLOSE is left to
// WinDefDlgProc, which turns it into a Cancel command.
MRESULT OkOnCommand(HWND w, ULONG m, MPARAM mp1, MPARAM) {
    if (m == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
        WinDismissDlg(w, 1);
        return 1;
    }
    if (m == WM_COMMAND && SHORT1FROMMP(mp1) == DID_CANCEL) {
        WinDismissDlg(w, 0);
        return 1;
    }
    return WinDefDlgProc(w, m, mp1, MPVOID);
}

TEST_F(DialogsTest, DialogBoxRunsTheUsersActionsAndReturnsTheDismissResult) {
    RegisterTestTemplate(OkCancelDialog(77));
    CurrentReaction() = OkOnCommand;
    HWND seen = NULLHANDLE;
    std::string typed;
    driver.steps.push_back([&](HWND dialog) {
        seen = dialog;
        EXPECT_EQ(ActiveModalDialog(), dialog);
        EXPECT_TRUE(SnapshotWindow(dialog).modal);
        EXPECT_TRUE(UserTypeText(WinWindowFromID(dialog, 3), "remark"));
    });
    driver.steps.push_back([&](HWND dialog) {
        // The text has to be read while the loop runs, because WinDlgBox destroys the dialog
        // before it returns.
        typed = WinQueryDlgItemText(dialog, 3, 80);
        EXPECT_TRUE(UserClick(WinWindowFromID(dialog, 1)));
    });
    driver.steps.push_back([](HWND) { ADD_FAILURE() << "the loop goes on after dismissal"; });

    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 77, nullptr),
              1u);
    EXPECT_EQ(typed, "remark");
    EXPECT_FALSE(WindowExists(seen)) << "WinDlgBox destroys the dialog";
    EXPECT_EQ(ActiveModalDialog(), NULLHANDLE);
}

TEST_F(DialogsTest, UndrivenLoopsEndByCloseThenCancel) {
    display.SetDriver(nullptr);
    RegisterTestTemplate(OkCancelDialog(78));

    // Closing dismisses through the default procedure.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 78, nullptr),
              DID_CANCEL);
    ASSERT_EQ(display.ModalLoops().size(), 1u);

    // A dialog that swallows WM_CLOSE is dismissed with DID_CANCEL all the same.
    Inbox().clear();
    // Answering 0 to everything keeps WM_CLOSE from the default procedure, so closing alone cannot
    // dismiss this dialog.
    CurrentReaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    const HWND dialog = Load(OkCancelDialog(78));
    EXPECT_EQ(WinProcessDlg(dialog), DID_CANCEL);
    // The loop asks the dialog to close once and then dismisses it itself, instead of asking again
    // without end.
    EXPECT_EQ(ReceivedOf(dialog, WM_CLOSE).size(), 1u);
    // Unlike WinDlgBox, WinProcessDlg leaves the window in existence, so its modal flag can still
    // be read.
    EXPECT_FALSE(SnapshotWindow(dialog).modal);
}

TEST_F(DialogsTest, CloseCancelsThroughTheDialogsOwnCancelFirst) {
    RegisterTestTemplate(OkCancelDialog(80));
    // A dialog whose Cancel answers 0 ends with 0 when it is closed from its system menu.
    CurrentReaction() = OkOnCommand;
    driver.steps.push_back([](HWND d) { EXPECT_TRUE(UserClose(d)); });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 80, nullptr),
              0u);

    // One that swallows DID_CANCEL, as the main window does, is dismissed with DID_CANCEL.
    Inbox().clear();
    CurrentReaction() = [](HWND w, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // WM_CLOSE still reaches the default procedure, which sends DID_CANCEL. That command is
        // swallowed here, so the default procedure has to dismiss the dialog itself.
        return m == WM_COMMAND ? 0 : WinDefDlgProc(w, m, mp1, mp2);
    };
    const HWND dialog = Load(OkCancelDialog(80));
    driver.steps.push_back([](HWND d) { EXPECT_TRUE(UserClose(d)); });
    EXPECT_EQ(WinProcessDlg(dialog), DID_CANCEL);
    const std::vector<Received> commands = ReceivedOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), DID_CANCEL);
}

TEST_F(DialogsTest, DestroyingTheDialogEndsItsLoop) {
    const HWND dialog = Load(OkCancelDialog(79));
    driver.steps.push_back([](HWND d) { WinDestroyWindow(d); });
    driver.steps.push_back([](HWND) { ADD_FAILURE() << "the loop outlived its dialog"; });
    EXPECT_EQ(WinProcessDlg(dialog), DID_ERROR);

    // Dismissed, then destroyed before the loop looked: the result still counts.
    const HWND second = Load(OkCancelDialog(79));
    // The first loop ended without playing its failure step. Left in the queue, that step would be
    // the first one the second loop runs.
    driver.steps = {};
    driver.steps.push_back([](HWND d) {
        WinDismissDlg(d, 7);
        WinDestroyWindow(d);
    });
    EXPECT_EQ(WinProcessDlg(second), 7u);
}

TEST_F(DialogsTest, NestedLoopsAndTheWindowsBehindAModalDialog) {
    const HWND main = Load(MakeDialog(80, {MakeControl(ControlKind::PushButton, 990, "Save")}));
    RegisterTestTemplate(OkCancelDialog(81));
    CurrentReaction() = OkOnCommand;
    ULONG inner = 99;
    // Both loops draw on this one queue. The driver removes a step before running it, so a step
    // may queue more steps and start a loop of its own. The inner step is pushed to the front
    // because the outer dialog's closing step is already waiting; at the back, the inner loop
    // would play that one first.
    driver.steps.push_back([&](HWND outer) {
        ASSERT_EQ(outer, main);
        // The inner dialog's own step: the main window behind it takes no clicks.
        driver.steps.push_front([&](HWND d) {
            EXPECT_FALSE(UserClick(WinWindowFromID(main, 990)));
            EXPECT_FALSE(UserClose(main));
            EXPECT_TRUE(UserPressEscape(d));
        });
        // Starts at 99, so a 0 afterwards can only have come from this call, by way of Escape,
        // DID_CANCEL and OkOnCommand.
        inner = WinDlgBox(HWND_DESKTOP, main, RecordingProcedure, NULLHANDLE, 81, nullptr);
    });
    driver.steps.push_back([&](HWND outer) { EXPECT_TRUE(UserClose(outer)); });

    // Closing cancels through the main dialog's own Cancel, which answers 0.
    EXPECT_EQ(WinProcessDlg(main), 0u);
    EXPECT_EQ(inner, 0u) << "Escape cancelled the inner dialog";
    EXPECT_EQ(ReceivedOf(main, WM_CLOSE).size(), 1u) << "closed by the user, not by the loop";
    const std::vector<Received> commands = ReceivedOf(main, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << "the click behind the inner dialog never arrived";
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), DID_CANCEL);
}

// --- Enter and Escape ----------------------------------------------------------------------

TEST_F(DialogsTest, EnterPressesTheDefaultButtonAndEscapeCancelsInAModalDialog) {
    const HWND dialog = Load(OkCancelDialog(82));
    // Swallowing the commands keeps the dialog open through all three key presses. When the steps
    // run out the loop ends by itself, and since WM_CLOSE is swallowed too, that adds no fourth
    // command.
    CurrentReaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    driver.steps.push_back([](HWND d) {
        EXPECT_TRUE(UserPressEnter(WinWindowFromID(d, 3)));  // pressed in the entry field
        EXPECT_TRUE(UserPressEscape(d));
        // With the focus on button 2, Enter presses that button and not the default one, so the
        // last command carries 2.
        UserFocus(WinWindowFromID(d, 2));
        EXPECT_TRUE(UserPressEnter(d));  // the focused push button
    });
    WinProcessDlg(dialog);

    const auto commands = ReceivedOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].mp1, MPFROMSHORT(1));
    EXPECT_EQ(commands[0].mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    EXPECT_EQ(commands[1].mp1, MPFROMSHORT(DID_CANCEL));
    EXPECT_EQ(commands[2].mp1, MPFROMSHORT(2));
}

TEST_F(DialogsTest, EnterWithoutDefaultButtonMeansOkAndADisabledDefaultDoesNothing) {
    const HWND plain = Load(MakeDialog(83, {MakeControl(ControlKind::EntryField, 3)}));
    const HWND greyed = Load(MakeDialog(
        84, {MakeControl(ControlKind::PushButton, 1, "OK", kShown | BS_DEFAULT | WS_DISABLED)}));
    CurrentReaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    driver.steps.push_back([](HWND d) { EXPECT_TRUE(UserPressEnter(d)); });
    WinProcessDlg(plain);
    // Queued only after the first loop has ended, so each dialog plays its own step. A disabled
    // default button blocks Enter altogether; there is no fallback to DID_OK as in the dialog
    // without a default.
    driver.steps.push_back([](HWND d) { EXPECT_FALSE(UserPressEnter(d)); });
    WinProcessDlg(greyed);

    const auto commands = ReceivedOf(plain, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), DID_OK);
    EXPECT_TRUE(ReceivedOf(greyed, WM_COMMAND).empty());
}

TEST_F(DialogsTest, EnterAndEscapeOnANotebookPageDoNothing) {
    const HWND main = Load(MakeDialog(85, {MakeControl(ControlKind::Notebook, 2)}));
    const HWND book = WinWindowFromID(main, 2);
    RegisterTestTemplate(OkCancelDialog(86));
    const HWND page = WinLoadDlg(book, book, RecordingProcedure, NULLHANDLE, 86, nullptr);
    WinSetDlgItemText(page, 3, "typed so far");

    // The loop runs on main while the keys go to the page inside it. The page has a default button
    // and a Cancel that would answer if it were the modal dialog itself.
    driver.steps.push_back([&](HWND) {
        EXPECT_FALSE(UserPressEnter(page));
        EXPECT_FALSE(UserPressEscape(page));
        EXPECT_FALSE(UserPressEnter(WinWindowFromID(page, 3)));
    });
    Inbox().clear();
    WinProcessDlg(main);

    EXPECT_TRUE(ReceivedOf(page, WM_COMMAND).empty());
    // No reaction is set, so a DID_OK or DID_CANCEL command would have gone to the default
    // procedure. The page and its typed text must both survive the keys.
    EXPECT_TRUE(WindowExists(page));
    EXPECT_EQ(WinQueryDlgItemText(page, 3, 50), "typed so far");
}

}  // namespace
}  // namespace tollvane::testing
