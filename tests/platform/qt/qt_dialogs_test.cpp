// Dialogs run modally on the desktop: the user ends them with their buttons, Enter, Escape or
// the window's close button, and the desktop's message boxes and file dialog answer the
// program as the user did.

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "kit/desktop_helpers.h"
#include "platform/qt/qt_dialog_window.h"
#include "tests/platform/base/temp_prefix.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Runs dialogs and message boxes through to their answers with scripted user input. For dialogs,
// RunWhile enters the modal loop and performs the given action inside it, and the action must end
// the dialog or the loop would go on. For message boxes and the file dialog, a test hook receives
// the Qt object and supplies the user's choice. What can only be seen while a loop or hook runs is
// stored in locals and checked afterwards. Reaction, where set, stands for the program's dialog
// procedure and decides whether a command dismisses the window.
const char* const kDialog = R"(
dialog 901 "Question" 80 80 200 60 titlebar sysmenu dlgborder font="10.Helv"
control entry 3 10 40 100 8 "" tabstop group
control pushbutton 1 10 6 40 14 "OK" tabstop group default
control pushbutton 2 60 6 40 14 "Cancel" tabstop group
control pushbutton 998 110 6 40 14 "Help" tabstop group help
)";

// A destroyed window counts as closed, and the order matters: the dismissed state is asked only of
// a window that still exists.
bool IsOpen(HWND dialog) {
    return WindowExists(dialog) && !IsDialogDismissed(dialog);
}

// Delivers a key press straight to the widget, whichever has the focus, and returns once it is
// handled. No release follows. That is enough for Enter, Escape and F1, but a button pressed with
// Space acts on the release.
void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

using DialogsTest = DisplayTest;

// Sets no Reaction, so the dialogs end through the default handling. A new dialog is loaded for
// each case, because the one before has been dismissed.
TEST_F(DialogsTest, UserEndsAModalDialogAsPresentationManagerDoes) {
    struct Case {
        const char* what;
        // The action gets the dialog as an argument, since the table is built before any dialog
        // exists.
        std::function<void(QtDisplay&, HWND)> act;
        ULONG result;
    };
    const std::vector<Case> cases = {
        {"Cancel button",
         [](QtDisplay& d, HWND dialog) {
             dynamic_cast<QPushButton*>(d.WidgetFor(WinWindowFromID(dialog, 2)))->click();
         },
         DID_CANCEL},
        {"Enter in the field presses the default button",
         [](QtDisplay& d, HWND dialog) {
             Press(d.WidgetFor(WinWindowFromID(dialog, 3)), Qt::Key_Return);
         },
         DID_OK},
        {"Escape cancels",
         [](QtDisplay& d, HWND dialog) {
             Press(d.WidgetFor(WinWindowFromID(dialog, 3)), Qt::Key_Escape);
         },
         DID_CANCEL},
        {"the window's close button sends WM_CLOSE",
         [](QtDisplay& d, HWND dialog) { d.WidgetFor(dialog)->close(); }, DID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inbox().clear();
        const HWND dialog = Load(kDialog);
        QWidget* window = Display().WidgetFor(dialog);
        bool shownWhileRunning = false;
        const ULONG result = RunWhile(dialog, [&] {
            // Visibility is read inside the loop, because the window is hidden again when the
            // dialog ends.
            shownWhileRunning = window->isVisible();
            c.act(Display(), dialog);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(shownWhileRunning);
        // Dismissing hides the window but does not destroy it; that is left to the
        // WinDestroyWindow call below.
        EXPECT_FALSE(window->isVisible());
        WinDestroyWindow(dialog);
    }
}

// Nests two modal loops: the outer dialog's WM_HELP handler runs the inner dialog to its end
// before it returns, and the outer one must then go on as before.
TEST_F(DialogsTest, ADialogOpenedFromADialogRunsInsideItsLoopAboveIt) {
    const ULONG inner = Register(R"(
dialog 902 "Inner" 100 100 120 40 titlebar sysmenu dlgborder font="10.Helv"
control pushbutton 1 10 6 40 14 "OK" tabstop group default
)");
    const HWND outer = Load(kDialog);
    HWND innerDialog = NULLHANDLE;
    ULONG innerResult = 0;
    bool innerModalAboveOuter = false;
    bool outerOpenAfterInner = false;
    // The outer dialog's Help button opens the inner dialog; OK and Cancel end the outer one.
    Reaction() = [&](HWND window, ULONG message, MPARAM mp1, MPARAM) -> MRESULT {
        if (window == outer && message == WM_HELP) {
            innerDialog =
                WinLoadDlg(HWND_DESKTOP, outer, RecordingProcedure, NULLHANDLE, inner, nullptr);
            // The timer has to be set before WinProcessDlg, which blocks until the inner dialog
            // ends. It fires in the inner loop, the only place from which that dialog can still be
            // operated.
            QTimer::singleShot(0, [&] {
                QWidget* shown = Display().WidgetFor(innerDialog);
                // The inner window must have the outer one as its parent, so that it stays above
                // it, and must block that window only, not the whole application.
                innerModalAboveOuter = shown->isVisible() &&
                                       shown->windowModality() == Qt::WindowModal &&
                                       shown->parentWidget() == Display().WidgetFor(outer);
                Press(Display().WidgetFor(WinWindowFromID(innerDialog, 1)), Qt::Key_Space);
                // A Qt button is clicked when Space is released, so without this event the inner
                // dialog would never end.
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
                QApplication::sendEvent(Display().WidgetFor(WinWindowFromID(innerDialog, 1)),
                                        &release);
            });
            innerResult = WinProcessDlg(innerDialog);
            WinDestroyWindow(innerDialog);
            // Read after the inner dialog is destroyed: its dismissal must not have carried over
            // to its owner.
            outerOpenAfterInner = IsOpen(outer);
            return 0;
        }
        // Serves both dialogs, since window is the one that received the command. The button's id
        // becomes the result: 1 gives DID_OK for the inner dialog and 2 gives DID_CANCEL for the
        // outer one.
        if (message == WM_COMMAND) {
            WinDismissDlg(window, SHORT1FROMMP(mp1));
        }
        return 0;
    };
    const ULONG result = RunWhile(outer, [&] {
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(outer, 998)))->click();
        // The Help click above returns only after the inner dialog has ended, so this Cancel
        // reaches the outer dialog when it is alone again.
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(outer, 2)))->click();
    });
    EXPECT_TRUE(innerModalAboveOuter);
    EXPECT_EQ(innerResult, DID_OK);
    EXPECT_TRUE(outerOpenAfterInner);
    EXPECT_EQ(result, DID_CANCEL);
}

TEST_F(DialogsTest, CloseButtonLeavesTheDecisionToTheProgram) {
    const HWND dialog = Load(kDialog);
    // A dialog that handles WM_CLOSE itself and stays open.
    Reaction() = [](HWND window, ULONG message, MPARAM mp1, MPARAM) -> MRESULT {
        if (message == WM_COMMAND) {
            WinDismissDlg(window, SHORT1FROMMP(mp1));
        }
        return 0;
    };
    QWidget* window = Display().WidgetFor(dialog);
    bool openAfterClose = false;
    const ULONG result = RunWhile(dialog, [&] {
        // The handler returns 0 for WM_CLOSE and does nothing, so the window has to stay. Qt hides
        // a window whose close event is accepted, so the display must refuse the event and only
        // pass the message on.
        window->close();
        openAfterClose = window->isVisible() && !IsDialogDismissed(dialog);
        // OK ends the dialog that the close button left open; without it the modal loop would not
        // return.
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(dialog, 1)))->click();
    });
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(ReceivedOf(dialog, WM_CLOSE).size(), 1u);
    EXPECT_EQ(result, DID_OK);
}

TEST_F(DialogsTest, F1AsksForHelpAndEnterThenStillPressesTheDefaultButton) {
    const HWND dialog = Load(kDialog);
    // Help leaves the dialog open; OK ends it.
    Reaction() = [](HWND window, ULONG message, MPARAM mp1, MPARAM) -> MRESULT {
        if (message == WM_COMMAND) {
            WinDismissDlg(window, SHORT1FROMMP(mp1));
        }
        return 0;
    };
    const HWND field = WinWindowFromID(dialog, 3);
    HWND focusAfterHelp = NULLHANDLE;
    const ULONG result = RunWhile(dialog, [&] {
        // The focus is set inside the loop and read again after F1, so that a move caused by the
        // help request shows.
        WinSetFocus(HWND_DESKTOP, field);
        Press(Display().WidgetFor(field), Qt::Key_F1);
        focusAfterHelp = FocusWindow();
        // In a Qt dialog, a push button that gets the focus can become the default. Had F1 moved
        // the focus to Help, this Enter could ask for help again and leave the dialog open.
        Press(Display().WidgetFor(field), Qt::Key_Return);
    });
    const std::vector<Received> help = ReceivedOf(dialog, WM_HELP);
    ASSERT_EQ(help.size(), 1u);
    // F1 is reported under the id of the template's help button, 998, although it was pressed in
    // the entry field.
    EXPECT_EQ(SHORT1FROMMP(help[0].mp1), 998);
    EXPECT_EQ(focusAfterHelp, field) << "the focus stays in the field";
    EXPECT_EQ(result, DID_OK) << "Enter pressed OK, not Help";
}

// Lets the event loop run, as a modal box's loop does, until `done` or for a hundred rounds.
void RunEventsUntil(const std::function<bool()>& done) {
    // The condition is asked before each round, so one that already holds runs no events. The
    // bound keeps a state that never comes from hanging the test; the caller's own checks then
    // fail.
    for (int i = 0; i < 100 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST_F(DialogsTest, AWindowShownWhileAMessageBoxWaitsStaysBehindItUntilAnswered) {
    // The main window loads, and before it first waits for the user the program reports that
    // its help cannot start.
    const HWND dialog = Load(kDialog);
    QWidget* window = Display().WidgetFor(dialog);
    bool windowShown = false;
    QWidget* activeOverBox = nullptr;
    QString title;
    Display().SetTestHook({[&](QMessageBox& box) {
                               title = box.windowTitle();
                               // The hook runs in place of the box's own modal loop, so the
                               // modality that this loop would give it is set by hand.
                               box.setWindowModality(Qt::ApplicationModal);
                               box.show();
                               // Nothing in the test shows the dialog: the display must do so by
                               // itself once events are handled, with the box still up.
                               RunEventsUntil([&] { return window->isVisible(); });
                               // Then the desktop's activations arrive.
                               RunEventsUntil([] { return false; });
                               windowShown = window->isVisible();
                               activeOverBox = QApplication::activeWindow();
                               box.hide();
                               return static_cast<int>(QMessageBox::Ok);
                           },
                           nullptr});
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Unable to initialize Help!", "Error", 0,
                  MB_OK | MB_ERROR);
    // Needed beside the next check, which would also hold if the window had not come up at all.
    EXPECT_TRUE(windowShown);
    EXPECT_NE(activeOverBox, window) << "the window came up over the box that waits";
    EXPECT_EQ(title, QStringLiteral("Error"));

    // Answered, the box goes; the window that the program then waits in takes the user's input.
    bool activeWhileRunning = false;
    RunWhile(dialog, [&] {
        // Activation arrives as an event after the window is shown, so it is waited for and not
        // read at once.
        RunEventsUntil([&] { return window->isActiveWindow(); });
        activeWhileRunning = window->isActiveWindow();
        WinDismissDlg(dialog, DID_OK);
    });
    EXPECT_TRUE(activeWhileRunning);
}

// Checks the centred position in both coordinate systems: the program's, measured upwards from the
// lower edge of the screen, and Qt's, measured downwards from its top.
TEST_F(DialogsTest, CentreWindowCentresOnTheScreen) {
    const HWND dialog = Load(kDialog);
    CentreWindow(dialog);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const ScreenSize size = Display().QueryScreenSize(dialog);
    EXPECT_EQ(size.width, screen.width());
    EXPECT_EQ(size.height, screen.height());
    const WindowSnapshot placed = SnapshotWindow(dialog);
    QWidget* window = Display().WidgetFor(dialog);
    EXPECT_EQ(window->x(), screen.left() + (screen.width() - placed.cx) / 2);
    // The frame's top edge: the window's lower edge stands y pixels above the screen's.
    EXPECT_EQ(window->y(), screen.top() + screen.height() - placed.y - placed.cy);
    EXPECT_EQ(placed.y, (screen.height() - placed.cy) / 2);
}

TEST_F(DialogsTest, AnOwnedDialogComesUpCentredOverItsOwner) {
    const HWND main = Load(kDialog);
    CentreWindow(main);
    QWidget* mainWindow = Display().WidgetFor(main);
    ShowActive(mainWindow);
    const ULONG id = Register(R"(
dialog 902 "Owned" 80 80 120 40 titlebar sysmenu dlgborder font="10.Helv"
control pushbutton 1 10 6 40 14 "OK" tabstop group default
)");
    const HWND owned = WinLoadDlg(HWND_DESKTOP, main, RecordingProcedure, NULLHANDLE, id, nullptr);
    QRect placed;
    RunWhile(owned, [&] {
        QWidget* window = Display().WidgetFor(owned);
        RunEventsUntil([&] { return window->isVisible(); });
        // The position is read while the window shows, and with its frame, as the owner's is
        // below; mixing a frame with an inner rectangle would shift the centre by the title bar.
        placed = window->frameGeometry();
        WinDismissDlg(owned, DID_OK);
    });
    const QRect over = mainWindow->frameGeometry();
    // Template coordinates do not count for an owned dialog. With an owner at 100 that is 400 wide
    // and a dialog 240 wide, the left edge is at 100 + 160 / 2 = 180.
    EXPECT_EQ(placed.left(), over.left() + (over.width() - placed.width()) / 2);
    EXPECT_EQ(placed.top(), over.top() + (over.height() - placed.height()) / 2);
}

TEST_F(DialogsTest, MessageBoxesLookAsStyledAndAnswerWithTheButtonPressed) {
    struct Case {
        ULONG style;
        // The value that the hook returns as the outcome of the box: a standard button, or -1 when
        // the box went away without one.
        int pressed;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        ULONG answer;
    };
    const std::vector<Case> cases = {
        {MB_OK | MB_ERROR | MB_MOVEABLE, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok,
         MBID_OK},
        {MB_OK | MB_WARNING | MB_MOVEABLE, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok,
         MBID_OK},
        {MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, QMessageBox::Yes, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, MBID_YES},
        {MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, MBID_NO},
        // Closed by the window manager without a button: as its Escape button, No.
        {MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, -1, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, MBID_NO},
    };
    const HWND owner = Load(kDialog);
    // Only an owner that is showing becomes the box's parent, which the last part of this test
    // turns round.
    Display().WidgetFor(owner)->show();
    for (const Case& c : cases) {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent = nullptr;
        Display().SetTestHook({[&](QMessageBox& box) {
                                   title = box.windowTitle();
                                   text = box.text();
                                   icon = box.icon();
                                   buttons = box.standardButtons();
                                   parent = box.parentWidget();
                                   return c.pressed;
                               },
                               nullptr});
        // The byte 0x84 is a lower-case a with diaeresis in code page 850. The percent sign and
        // the ampersand must come through as plain characters, neither as a format nor as a
        // mnemonic.
        const ULONG answer = WinMessageBox(HWND_DESKTOP, owner, "Datei \x84nderung: 100% & mehr",
                                           "Warnung", 0, c.style);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, QStringLiteral("Warnung"));
        EXPECT_EQ(text, QStringLiteral("Datei \u00E4nderung: 100% & mehr"));
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(parent, Display().WidgetFor(owner));
    }

    // An owner that is not showing holds no box: the box stands on its own.
    Display().WidgetFor(owner)->hide();
    // Starts as the owner's widget, so the null pointer expected below can only have come from the
    // hook.
    QWidget* parent = Display().WidgetFor(owner);
    Display().SetTestHook({[&](QMessageBox& box) {
                               parent = box.parentWidget();
                               return static_cast<int>(QMessageBox::Ok);
                           },
                           nullptr});
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Bye", "Error", 0, MB_OK | MB_ERROR), MBID_OK);
    EXPECT_EQ(parent, nullptr);
}

// The standard button of `box` that ended it; NoButton while none did.
int PressedButton(const QMessageBox& box) {
    return static_cast<int>(box.standardButton(box.clickedButton()));
}

// Unlike the table of styles above, this one works the real buttons of a box that is showing, so
// Qt's own choice of the Enter and Escape buttons is tested too.
TEST_F(DialogsTest, SaveDiscardCancelBoxShowsTheDesktopsButtonsAndAnswersWithTheOnePressed) {
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> user;
        ULONG answer;
    };
    const std::vector<Case> cases = {
        {"Enter", [](QMessageBox& box) { PressKey(&box, Qt::Key_Return); }, MBID_SAVE},
        {"Escape", [](QMessageBox& box) { PressKey(&box, Qt::Key_Escape); }, MBID_CANCEL},
        {"Save", [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); }, MBID_SAVE},
        {"Discard", [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); },
         MBID_DISCARD},
        {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, MBID_CANCEL},
        {"close button", [](QMessageBox& box) { box.close(); }, MBID_CANCEL},
    };
    const HWND owner = Load(kDialog);
    Display().WidgetFor(owner)->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        Display().SetTestHook({[&](QMessageBox& box) {
                                   for (QAbstractButton* button : box.buttons()) {
                                       texts << button->text().remove(QLatin1Char('&'));
                                   }
                                   // The order of the buttons depends on the desktop's layout
                                   // rules, so the texts are sorted before they are compared.
                                   texts.sort();
                                   // Taken before the user's action, while the box is still as it
                                   // was prepared.
                                   defaultButton = box.standardButton(box.defaultButton());
                                   box.show();
                                   c.user(box);
                                   return PressedButton(box);
                               },
                               nullptr});
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner,
                                "Save the changes to CONFIG.SYS and AUTOEXEC.BAT before leaving?",
                                "Exit", 0, MB_SAVEDISCARDCANCEL | MB_ICONQUESTION | MB_MOVEABLE),
                  c.answer);
        // The desktop's own words for its standard buttons.
        EXPECT_EQ(texts, QStringList({QStringLiteral("Cancel"), QStringLiteral("Discard"),
                                      QStringLiteral("Save")}));
        EXPECT_EQ(defaultButton, QMessageBox::Save);
    }

    // With a detail, the same buttons answer the same way.
    Display().SetTestHook({[](QMessageBox& box) {
                               box.show();
                               // Discard is neither the default nor the Escape answer here, so the
                               // result has to come from this click.
                               box.button(QMessageBox::Discard)->click();
                               return PressedButton(box);
                           },
                           nullptr});
    EXPECT_EQ(TvMessageBoxDetail(HWND_DESKTOP, owner, "Leave?", "Exit", "2 pages changed", 0,
                                 MB_SAVEDISCARDCANCEL | MB_ICONQUESTION),
              MBID_DISCARD);
}

TEST_F(DialogsTest, EndingTheProgramAnswersTheBoxThatWaitsAndEveryLaterOneAsEscape) {
    EXPECT_FALSE(TvProgramEnding());
    // Starts as true, so the false expected below proves that the hook ran and saw the program not
    // yet ending.
    bool endingWhileShown = true;
    Display().SetTestHook({[&](QMessageBox& box) {
                               endingWhileShown = TvProgramEnding() != FALSE;
                               box.setWindowModality(Qt::ApplicationModal);
                               box.show();
                               // The signal arrives while the box waits for the user.
                               Display().EndTheProgram();
                               return PressedButton(box);
                           },
                           nullptr});
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Leave?", "Exit", 0,
                            MB_SAVEDISCARDCANCEL | MB_ICONQUESTION),
              MBID_CANCEL);
    EXPECT_FALSE(endingWhileShown);
    EXPECT_TRUE(TvProgramEnding());

    // From now on no box shows: each answers at once as its Escape would.
    int shown = 0;
    // The hook would answer Save, which none of the cases below expects, so a box that did appear
    // would show in the answer as well as in the count.
    Display().SetTestHook({[&](QMessageBox&) {
                               ++shown;
                               return static_cast<int>(QMessageBox::Save);
                           },
                           nullptr});
    // The Escape answer depends on the buttons: Cancel where there is one, No for Yes and No, and
    // OK where it stands alone.
    const struct {
        ULONG style;
        ULONG answer;
    } later[] = {{MB_SAVEDISCARDCANCEL | MB_ICONQUESTION, MBID_CANCEL},
                 {MB_YESNO | MB_ICONQUESTION, MBID_NO},
                 {MB_OKCANCEL, MBID_CANCEL},
                 {MB_OK | MB_ERROR, MBID_OK}};
    for (const auto& c : later) {
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Leave?", "Exit", 0, c.style),
                  c.answer);
        // The box with a detail is a separate call and has to keep the same rule.
        EXPECT_EQ(
            TvMessageBoxDetail(HWND_DESKTOP, HWND_DESKTOP, "Leave?", "Exit", "detail", 0, c.style),
            c.answer);
    }
    EXPECT_EQ(shown, 0);
}

// Gives each test a temporary prefix in which drive C: is a real directory holding OS2\CONFIG.SYS.
// Choose runs the file dialog once through the hook and hands back what the program would get; the
// optional pointers let a test see how the dialog was set up.
class FileDialogTest : public DisplayTest {
  protected:
    void SetUp() override {
        // The base class goes first, so that the display is ready before the drive and the
        // directory are set up.
        DisplayTest::SetUp();
        driveC_ = prefix_.MapDrive("c", prefix_.root() / "drive_c");
        testing::TempPrefix::Write(driveC_ / "OS2" / "CONFIG.SYS", "BUFFERS=30\n");
        // The current directory belongs to the whole process. It is the prefix's root, one level
        // above drive C:, so a dialog that opened in the current directory could be told from one
        // that opened at the drive's root.
        std::filesystem::current_path(prefix_.root());
    }

    // Shows the file dialog for `initial` and answers with `chosen`.
    std::optional<std::string> Choose(const std::string& initial, std::optional<QString> chosen,
                                      QString* directory = nullptr,
                                      QStringList* filters = nullptr) {
        // The first member of the hook is for message boxes and stays empty; the second gets the
        // file dialog and returns the chosen path, or no value for Cancel.
        Display().SetTestHook({nullptr, [&](QFileDialog& dialog) {
                                   if (directory != nullptr) {
                                       *directory = dialog.directory().absolutePath();
                                   }
                                   if (filters != nullptr) {
                                       *filters = dialog.nameFilters();
                                   }
                                   return chosen;
                               }});
        std::optional<std::string> answer = Display().ShowFileDialog(
            NULLHANDLE, "Select a CONFIG.SYS file", initial, FDS_OPEN_DIALOG);
        // The hook refers to parameters of this call, so it must be removed before they go out of
        // scope.
        Display().SetTestHook({});
        return answer;
    }

    testing::TempPrefix prefix_;
    std::filesystem::path driveC_;
};

TEST_F(FileDialogTest, OpensInTheDirectoryOfTheInitialNameWithItsPattern) {
    QString directory;
    QStringList filters;
    // The path is written with os2 in lower case while the directory is OS2, so the name has to be
    // found regardless of case.
    Choose("C:\\os2\\CONFIG.*", std::nullopt, &directory, &filters);
    EXPECT_EQ(directory, QString::fromStdString(std::filesystem::canonical(driveC_ / "OS2")));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.front().startsWith(QStringLiteral("CONFIG.* (")));

    // The pattern matches the name in either case, as OS/2 names do.
    const QString pattern = filters.front().section(QLatin1Char('('), 1).chopped(1);
    // QRegularExpression distinguishes case unless told otherwise, so the pattern itself must
    // accept both spellings. The converted wildcard has to match the whole name, not a part of it.
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
    EXPECT_TRUE(match.match(QStringLiteral("CONFIG.SYS")).hasMatch());
    EXPECT_TRUE(match.match(QStringLiteral("config.sys")).hasMatch());
    EXPECT_FALSE(match.match(QStringLiteral("AUTOEXEC.BAT")).hasMatch());
}

TEST_F(FileDialogTest, APatternAloneOpensAtTheCurrentDrivesRoot) {
    QString directory;
    Choose("CONFIG.*", std::nullopt, &directory);
    // Not the process's current directory, which is the parent of this one.
    EXPECT_EQ(directory, QString::fromStdString(std::filesystem::canonical(driveC_)));
}

TEST_F(FileDialogTest, ChosenFilesComeBackAsOs2PathsUnderAMappedDrive) {
    // A host path below the directory mapped to C: loses that part and gets the drive letter and
    // backslashes: drive_c/OS2/CONFIG.SYS becomes C:\OS2\CONFIG.SYS.
    const QString inside = QString::fromStdString((driveC_ / "OS2" / "CONFIG.SYS").string());
    EXPECT_EQ(Choose("CONFIG.*", inside), "C:\\OS2\\CONFIG.SYS");
    const QString outside = QString::fromStdString((prefix_.root() / "other" / "CONFIG.SYS"));
    // No drive covers this path, so it comes back unchanged as a host path.
    EXPECT_EQ(Choose("CONFIG.*", outside), (prefix_.root() / "other" / "CONFIG.SYS").string());
    EXPECT_EQ(Choose("CONFIG.*", std::nullopt), std::nullopt);

    // Through the program's helper: Cancel leaves the pattern in the buffer.
    std::string buffer = "CONFIG.*";
    // SelectFileDialog calls the display itself, so the hook is set directly and not through
    // Choose.
    Display().SetTestHook({nullptr, [](QFileDialog&) { return std::optional<QString>(); }});
    EXPECT_FALSE(
        SelectFileDialog(NULLHANDLE, "Select a CONFIG.SYS file", buffer, 144, FDS_OPEN_DIALOG));
    // The buffer serves for both input and output; a caller that gets false can offer the same
    // pattern again.
    EXPECT_EQ(buffer, "CONFIG.*");
}

}  // namespace
}  // namespace tollvane::qt_test
