// The whole program on the desktop display: the main window with its notebook of eleven pages,
// help for the page on top, and the ways the user ends the program.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/program_run.h"
#include "kit/file_settings.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_notebook.h"
#include "platform/qt/qt_status_line.h"
#include "platform/windows/user_actions.h"
#include "tests/platform/base/temp_prefix.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// The help library as the build makes it, from the panel sources.
std::string HelpLibraryFromSources() {
    // The header is written once, and the panels follow it in the order of the list below.
    std::string library = "TOLV.HLP 1\n";
    const char* source = std::getenv("TOLLVANE_SOURCE_DIR");
    if (source == nullptr) {
        return library;
    }
    // The same numbers as in the test of the help table in qt_help_test.cpp. A panel added to one
    // list belongs in the other too.
    for (const ULONG panel : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 19u}) {
        const std::filesystem::path file =
            std::filesystem::path(source) / "resources" / "help" / (std::to_string(panel) + ".txt");
        // A missing source is passed over here. The help table's test is the one that looks at
        // each source by itself.
        if (std::filesystem::exists(file)) {
            library += "@panel " + std::to_string(panel) + "\n" + testing::TempPrefix::Read(file);
            // Without the line end, the next "@panel" would run on behind the last sentence and be
            // read as text of this panel.
            if (library.back() != '\n') {
                library += '\n';
            }
        }
    }
    return library;
}

HWND MainWindow() {
    // Takes the first top-level dialog as the main window. The handle is null before the program
    // has made one and after it has ended.
    const std::vector<HWND> dialogs = TopLevelDialogs();
    return dialogs.empty() ? NULLHANDLE : dialogs.front();
}

// Runs the real program against a temporary directory. SetUp lays out a program directory with its
// help library, Run starts the program and lets a callback play the user, and the callback must
// end the program before Run can return.
class ProgramTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (std::getenv("TOLLVANE_SOURCE_DIR") == nullptr) {
            // The skip comes after the base class has set up the display. GoogleTest calls
            // TearDown for a skipped test as well, so that work is still undone.
            GTEST_SKIP() << "TOLLVANE_SOURCE_DIR names no source tree with the help sources";
        }
        // Reset here and again in TearDown, so that settings do not pass from one test to the next
        // within the process.
        ResetFileSettings();
        program_ = prefix_.root() / "bin" / "tollvane";
        // An empty file is enough, since nothing executes it. Its path is passed to TollvaneMain
        // as the program's name, and the help library lies beside it.
        testing::TempPrefix::Write(program_, "");
        testing::TempPrefix::Write(prefix_.root() / "bin" / "TOLV.HLP", HelpLibraryFromSources());
        std::filesystem::current_path(prefix_.root() / "bin");
        // Answers each message box with OK at once, so that none waits for a user who is not
        // there, and keeps its text for a test to look at.
        Display().SetTestHook({[this](QMessageBox& box) {
                                   boxes_.push_back(box.text());
                                   return static_cast<int>(QMessageBox::Ok);
                               },
                               nullptr});
    }
    void TearDown() override {
        DisplayTest::TearDown();
        ResetFileSettings();
    }

    // Runs the program while `user` acts once its main window waits for the user.
    int Run(std::function<void(HWND mainWindow)> user) {
        // TollvaneMain does not return until the program ends, so the user's part has to be queued
        // beforehand. A timer of zero fires when the event loop first runs, and the main window is
        // looked up then, not now.
        QTimer::singleShot(0, [user = std::move(user)] { user(MainWindow()); });
        // Lives on the stack of Run, so it is gone when the program returns in time and cannot
        // fire into a later test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            // Dismissing the main window lets TollvaneMain return, so a callback that never ends
            // the program costs one failure after ten seconds and not a hanging run.
            WinDismissDlg(MainWindow(), DID_ERROR);
        });
        watchdog.start(10000);
        return TollvaneMain({program_.string(), "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"});
    }

    testing::TempPrefix prefix_;
    std::filesystem::path program_;
    std::vector<QString> boxes_;
};

TEST_F(ProgramTest, MainWindowShowsTheNotebookAndExitEndsTheProgram) {
    // Filled in while the program runs and checked after it, because the windows they describe no
    // longer exist once Run returns.
    std::vector<std::string> tabs;
    bool everyPageShown = true;
    QString title;
    bool hasIcon = false;
    QColor productColour;
    ULONG helpPanel = 0;
    QString files;
    bool statusBelowButtons = false;
    const int result = Run([&](HWND main) {
        QWidget* window = Display().WidgetFor(main);
        title = window->windowTitle();
        // The status line names the files along the bottom, below the buttons.
        if (auto* frame = dynamic_cast<QtDialogWindow*>(window); frame && frame->StatusLine()) {
            // The full text is read, not what the label displays, so the comparison does not
            // depend on the width of the window.
            files = frame->StatusLine()->PartLabel(TVSL_FILES)->FullText();
            const QWidget* help = Display().WidgetFor(WinWindowFromID(main, 998));
            statusBelowButtons = help->geometry().bottom() <= frame->StatusLine()->geometry().top();
        }
        hasIcon = !window->windowIcon().isNull();
        const HWND notebook = WinWindowFromID(main, 2);
        auto* book = dynamic_cast<QtNotebook*>(Display().WidgetFor(notebook));
        for (const NotebookPageView& page : SnapshotWindow(notebook).pages) {
            tabs.push_back(page.tabText);
            // Pages that have not been on top are asked for too, so this also covers templates
            // that the user has not opened yet.
            QWidget* pageWidget = Display().WidgetFor(page.pageWindow);
            // Every page shows its template: each of its controls as a widget on the page.
            everyPageShown =
                everyPageShown && pageWidget != nullptr && pageWidget->parentWidget() == book;
            for (const HWND control : SnapshotWindow(page.pageWindow).children) {
                QWidget* widget = Display().WidgetFor(control);
                // Once false, the flag stays false and the rest is no longer compared, so one
                // missing or misplaced widget on any page is enough to fail.
                everyPageShown =
                    everyPageShown && widget != nullptr && widget->parentWidget() == pageWidget;
            }
            if (page.tabText == "About") {
                // The product name is found by its text, since several labels may lie on the page.
                for (QLabel* label : pageWidget->findChildren<QLabel*>()) {
                    if (label->text() == QStringLiteral("Tollvane")) {
                        productColour = label->palette().color(QPalette::WindowText);
                    }
                }
            }
        }
        // The click runs its handler before it returns, so the help window can be read in the next
        // lines.
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 998)))->click();
        if (Display().HelpWindow() != nullptr) {
            helpPanel = Display().HelpWindow()->PanelNumber();
        }
        // Button 993 ends the program. It comes last, as the windows read above go away with it.
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 993)))->click();
    });
    EXPECT_EQ(result, 0);
    // The order counts as well: these are the tabs from first to last.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Shell", "Startup", "Task Settings", "Paths",
                                              "System", "SwapFile", "FAT Cache", "HPFS Cache",
                                              "DOS Settings", "User Settings", "About"}));
    EXPECT_TRUE(everyPageShown);
    // The title names the edited CONFIG.SYS, and the desktop adds nothing to it.
    EXPECT_EQ(title, QStringLiteral("Tollvane - C:\\CONFIG.SYS")) << title.toStdString();
    EXPECT_TRUE(files.startsWith(QStringLiteral("CONFIG.SYS: C:\\CONFIG.SYS = ")))
        << files.toStdString();
    // The leading line break shows that the two files stand on separate lines of the text.
    EXPECT_TRUE(files.contains(QStringLiteral("\nAUTOEXEC.BAT: C:\\AUTOEXEC.BAT = ")))
        << files.toStdString();
    EXPECT_TRUE(statusBelowButtons);
    EXPECT_TRUE(hasIcon);
    EXPECT_EQ(productColour, QColor(0, 0, 255));
    // Help shows the panel of the page on top, the Shell page.
    EXPECT_EQ(helpPanel, 5u);
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().toStdString();
    EXPECT_TRUE(TopLevelDialogs().empty());
}

TEST(ApplicationIdentityTest, NamesTheProgramButAddsNothingToItsTitles) {
    // The name belongs to the whole process, so it is kept here and put back at the end for the
    // tests that follow.
    const QString before = QCoreApplication::applicationName();
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tollvane"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tollvane"));
    // The desktop puts a display name that was set after every window title that does not end
    // in it ("WARNING — Tollvane"). None is set when the display name is merely the
    // application's name, whatever that is.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // Qt returns the application's name as long as no display name has been set. Had
    // SetApplicationIdentity set one, that name would appear here in place of "probe".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(before);
}

TEST_F(ProgramTest, CloseButtonEndsTheProgramWhichRemovesItsTemporaryFiles) {
    const std::filesystem::path leftOver = prefix_.prefix() / "drive_c" / "~CONFIG.TMP";
    bool mainWindowShown = false;
    const int result = Run([&](HWND main) {
        mainWindowShown = Display().WidgetFor(main)->isVisible();
        // Written while the program is already running, so it is the ending that must remove it
        // and not the start.
        testing::TempPrefix::Write(leftOver, "left over\n");
        // Takes the way of the title bar's close button, which does not press the Exit button of
        // the window.
        Display().WidgetFor(main)->close();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_FALSE(std::filesystem::exists(leftOver));
    EXPECT_TRUE(TopLevelDialogs().empty());
}

// The page window of the tab named `tab`.
HWND PageOf(HWND main, const std::string& tab) {
    for (const NotebookPageView& page : SnapshotWindow(WinWindowFromID(main, 2)).pages) {
        if (page.tabText == tab) {
            return page.pageWindow;
        }
    }
    // No tab has that text, so a renamed tab gives a null window here.
    return NULLHANDLE;
}

void TurnTo(HWND main, HWND page) {
    const HWND notebook = WinWindowFromID(main, 2);
    for (const NotebookPageView& view : SnapshotWindow(notebook).pages) {
        // The notebook turns by page number, so the window is first matched to its number. A
        // window that is no page of the notebook turns nothing.
        if (view.pageWindow == page) {
            UserTurnToPage(notebook, view.pageId);
        }
    }
}

// A widget as a failure names it: its class and its text for screen readers.
std::string Described(QWidget* widget) {
    // No widget has the focus, which is a result worth printing and must not be dereferenced.
    if (widget == nullptr) {
        return "none";
    }
    const QAccessibleInterface* described = QAccessible::queryAccessibleInterface(widget);
    // A hidden QPushButton named Help gives: QPushButton "Help" (hidden). As expected stops are
    // described the same way, two texts are equal when class, name and visibility agree.
    return std::string(widget->metaObject()->className()) + " \"" +
           (described != nullptr ? described->text(QAccessible::Name).toStdString() : "") + "\"" +
           (widget->isVisible() ? "" : " (hidden)");
}

TEST_F(ProgramTest, TabReachesEveryButtonAndControlThatShowsAndNothingElse) {
    std::vector<std::string> stops;
    std::vector<std::string> expected;
    const int result = Run([&](HWND main) {
        auto* window = dynamic_cast<QtDialogWindow*>(Display().WidgetFor(main));
        ShowActive(window);
        QWidget* notebook = Display().WidgetFor(WinWindowFromID(main, 2));
        // The walk starts and ends at the notebook, which is why it is also the first entry
        // expected.
        notebook->setFocus();
        // What the tab key must reach: the notebook, the controls of the page on top that are
        // tab stops, every button of the window that can be pressed, the status line's Check...
        expected.push_back(Described(notebook));
        const HWND top = PageOf(main, "Shell");
        for (const HWND control : SnapshotWindow(top).children) {
            const WindowSnapshot shown = SnapshotWindow(control);
            // A control counts when it is a tab stop and is enabled and visible, so a disabled
            // field is not expected.
            if ((shown.style & WS_TABSTOP) != 0 && shown.enabled && shown.visible) {
                expected.push_back(Described(Display().WidgetFor(control)));
            }
        }
        for (const HWND control : SnapshotWindow(main).children) {
            const WindowSnapshot shown = SnapshotWindow(control);
            // The window's own buttons are taken by kind and not by the tab stop style, so one
            // that lacks the style shows up as missing from the walk.
            if (shown.control == ControlKind::PushButton && shown.enabled) {
                expected.push_back(Described(Display().WidgetFor(control)));
            }
        }
        expected.push_back(Described(window->StatusLine()->PartButton(TVSL_CHECK)));
        // The limit ends the walk if the focus circles without coming back to the notebook.
        for (int step = 0; step < 100; ++step) {
            QWidget* focus = QApplication::focusWidget();
            // The notebook has the focus at step 0 as well, and there it is the start and not the
            // end of the round.
            if (focus == nullptr || (step > 0 && focus == notebook)) {
                break;
            }
            stops.push_back(Described(focus));
            PressKey(focus, Qt::Key_Tab);
        }
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 993)))->click();
    });
    EXPECT_EQ(result, 0);
    // Each stop once, in this order, every one of them in view (a hidden one says so).
    EXPECT_EQ(stops, expected);
}

TEST_F(ProgramTest, TheHpfsCacheProgramFieldWithoutATabStopIsReachedByItsLabelsMnemonic) {
    HWND focused = NULLHANDLE;
    HWND field = NULLHANDLE;
    const int result = Run([&](HWND main) {
        ShowActive(Display().WidgetFor(main));
        const HWND page = PageOf(main, "HPFS Cache");
        // The page must be on top first, because mnemonics of hidden pages do not answer.
        TurnTo(main, page);
        field = WinWindowFromID(page, 13);
        // The label before the field names the letter, whatever it is.
        std::optional<QChar> letter;
        const std::vector<HWND> controls = SnapshotWindow(page).children;
        // Starts at 1, as the label is looked for one place before the field.
        for (std::size_t i = 1; i < controls.size(); ++i) {
            if (controls[i] == field) {
                letter = MnemonicLetter(SnapshotWindow(controls[i - 1]).text);
            }
        }
        // In a callback a failed assertion leaves the callback alone. The button at its end is
        // then not pressed, and the watchdog in Run ends the program.
        ASSERT_TRUE(letter.has_value());
        // Makes sure of the case under test: with a tab stop, the field could be reached without
        // its mnemonic.
        ASSERT_EQ(SnapshotWindow(field).style & WS_TABSTOP, 0u);
        PressAlt(Display().WidgetFor(WinWindowFromID(page, 4)), letter->toLatin1());
        // Read before the program ends, as the focus is lost with the window.
        focused = FocusWindow();
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 993)))->click();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(focused, field);
}

TEST_F(ProgramTest, ScreenReadersFindANameForEveryControlOfEveryPageAndTheStateOfEachBox) {
    std::vector<std::string> unnamed;
    std::vector<std::string> wrongState;
    QString fieldName, fieldDescription, statusRole;
    std::vector<QString> tabNames;
    const int result = Run([&](HWND main) {
        const HWND notebook = WinWindowFromID(main, 2);
        QAccessibleInterface* book =
            QAccessible::queryAccessibleInterface(Display().WidgetFor(notebook));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->role(), QAccessible::PageTabList);
        for (const NotebookPageView& page : SnapshotWindow(notebook).pages) {
            // The names collected so far give the index, so the first page asks for child 0 and
            // the next for child 1. The tabs must therefore be children in the order of the pages.
            tabNames.push_back(
                book->child(static_cast<int>(tabNames.size()))->text(QAccessible::Name));
            for (const HWND control : SnapshotWindow(page.pageWindow).children) {
                const WindowSnapshot shown = SnapshotWindow(control);
                // Labels, frames and icons take no input, so they need no name of their own here.
                if (shown.control == ControlKind::Static ||
                    shown.control == ControlKind::GroupBox || shown.control == ControlKind::Icon) {
                    continue;
                }
                QAccessibleInterface* widget =
                    QAccessible::queryAccessibleInterface(Display().WidgetFor(control));
                const QString name = widget->text(QAccessible::Name);
                const std::string where = page.tabText + " " + std::to_string(shown.id);
                // "~" marks the mnemonic in the templates and "&" does so in Qt. Either one in a
                // name would mean that the raw text reached the screen reader.
                if (name.trimmed().isEmpty() || name.contains(QLatin1Char('~')) ||
                    name.contains(QLatin1Char('&'))) {
                    unnamed.push_back(where + ": \"" + name.toStdString() + "\"");
                }
                if (shown.control == ControlKind::CheckBox ||
                    shown.control == ControlKind::RadioButton) {
                    const QAccessible::State state = widget->state();
                    // The program's own check value is the measure: any value but 0 must be
                    // reported as checked.
                    if (!state.checkable || state.checked != (shown.check != 0)) {
                        wrongState.push_back(where);
                    }
                }
            }
        }
        QAccessibleInterface* shell = QAccessible::queryAccessibleInterface(
            Display().WidgetFor(WinWindowFromID(PageOf(main, "Shell"), 3)));
        fieldName = shell->text(QAccessible::Name);
        fieldDescription = shell->text(QAccessible::Description);
        auto* frame = dynamic_cast<QtDialogWindow*>(Display().WidgetFor(main));
        // The role is turned into text here, while the status line still exists, and stays empty
        // for any other role.
        statusRole = QAccessible::queryAccessibleInterface(frame->StatusLine())->role() ==
                             QAccessible::StatusBar
                         ? QStringLiteral("status bar")
                         : QString();
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 993)))->click();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(unnamed.empty()) << unnamed.front();
    EXPECT_TRUE(wrongState.empty()) << wrongState.front();
    ASSERT_EQ(tabNames.size(), 11u);
    EXPECT_EQ(tabNames.front(), QStringLiteral("Shell"));
    EXPECT_EQ(tabNames.back(), QStringLiteral("About"));
    // The Shell page's first field: named by its label, described by its help.
    EXPECT_EQ(fieldName, QStringLiteral("Workplace Shell:"));
    EXPECT_TRUE(fieldDescription.contains(QStringLiteral("SET RUNWORKPLACE=")))
        << fieldDescription.toStdString();
    EXPECT_EQ(statusRole, QStringLiteral("status bar"));
}

}  // namespace
}  // namespace tollvane::qt_test
