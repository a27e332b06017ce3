// The whole program on the desktop display: the main window with its notebook of eleven pages,
// help for the page on top, and the ways the user ends the program.

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/program_run.h"
#include "kit/file_settings.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_notebook.h"
#include "platform/qt/qt_status_line.h"
#include "tests/platform/base/temp_prefix.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// The help library as the build makes it, from the panel sources.
std::string HelpLibraryFromSources() {
    // The library opens with a line of its own; after it comes, for each panel source that exists,
    // a line "@panel N" and then that source's text.
    std::string library = "TOLV.HLP 1\n";
    const char* source = std::getenv("TOLLVANE_SOURCE_DIR");
    // A null pointer cannot be made into a path, so without the variable the result is the opening
    // line alone.
    if (source == nullptr) {
        return library;
    }
    for (const ULONG panel : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 19u}) {
        const std::filesystem::path file =
            std::filesystem::path(source) / "resources" / "help" / (std::to_string(panel) + ".txt");
        // A panel without a source is left out, so the library may hold fewer panels than the list
        // names.
        if (std::filesystem::exists(file)) {
            library += "@panel " + std::to_string(panel) + "\n" + testing::TempPrefix::Read(file);
            // Without a final newline the next marker would stick to the text, as in "last
            // words@panel 2". An empty source adds nothing here, because the library then ends in
            // the newline of its own marker line.
            if (library.back() != '\n') {
                library += '\n';
            }
        }
    }
    return library;
}

HWND MainWindow() {
    // The answer is the first top-level dialog at the moment of the call, and null when none is
    // open, so callers ask again instead of keeping a handle from before the program ran.
    const std::vector<HWND> dialogs = TopLevelDialogs();
    return dialogs.empty() ? NULLHANDLE : dialogs.front();
}

// Lays out a program directory under a temporary prefix and runs the program's main function
// inside the test process, so a test can reach the live widgets from a callback.
class ProgramTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The skip returns from SetUp at once and GoogleTest then leaves out the test body, but
        // TearDown still runs and has to cope with a fixture that was only partly set up.
        if (std::getenv("TOLLVANE_SOURCE_DIR") == nullptr) {
            GTEST_SKIP() << "TOLLVANE_SOURCE_DIR names no source tree with the help sources";
        }
        ResetFileSettings();
        // The program file may be empty because nobody executes it: Run calls TollvaneMain
        // directly and passes only this path. The help library goes into the same directory, which
        // also becomes the working directory.
        program_ = prefix_.root() / "bin" / "tollvane";
        testing::TempPrefix::Write(program_, "");
        testing::TempPrefix::Write(prefix_.root() / "bin" / "TOLV.HLP", HelpLibraryFromSources());
        std::filesystem::current_path(prefix_.root() / "bin");
        // Answering with OK keeps a message box from waiting for a user who is not there. The
        // texts are kept so that a test can tell whether a box came up.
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
        // The timer is queued before the program starts and fires only when an event loop runs,
        // which is the program's own. The main window is looked up at that moment, since it does
        // not exist yet when Run is called.
        QTimer::singleShot(0, [user = std::move(user)] { user(MainWindow()); });
        // The watchdog is local to Run, so it is destroyed on return and cannot fire into a later
        // test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            // Dismissing the window lets TollvaneMain return, so a program that hangs fails after
            // ten seconds instead of blocking the whole test run.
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
    // The callback only collects what it sees, because the windows are gone once Run returns; the
    // expectations below then check the copies.
    std::vector<std::string> tabs;
    // This starts true and is only ever combined with "and", so one page or control without its
    // proper widget leaves it false for good.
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
            files = frame->StatusLine()->PartLabel(TVSL_FILES)->FullText();
            const QWidget* help = Display().WidgetFor(WinWindowFromID(main, 998));
            // Heights on the screen grow downwards, so the button is above the status line when
            // its bottom edge has the smaller number.
            statusBelowButtons = help->geometry().bottom() <= frame->StatusLine()->geometry().top();
        }
        hasIcon = !window->windowIcon().isNull();
        const HWND notebook = WinWindowFromID(main, 2);
        auto* book = dynamic_cast<QtNotebook*>(Display().WidgetFor(notebook));
        for (const NotebookPageView& page : SnapshotWindow(notebook).pages) {
            tabs.push_back(page.tabText);
            QWidget* pageWidget = Display().WidgetFor(page.pageWindow);
            // Every page shows its template: each of its controls as a widget on the page.
            everyPageShown =
                everyPageShown && pageWidget != nullptr && pageWidget->parentWidget() == book;
            for (const HWND control : SnapshotWindow(page.pageWindow).children) {
                QWidget* widget = Display().WidgetFor(control);
                everyPageShown =
                    everyPageShown && widget != nullptr && widget->parentWidget() == pageWidget;
            }
            if (page.tabText == "About") {
                // If no label carries this text, the colour stays an invalid QColor, which differs
                // from the expected blue and fails the test.
                for (QLabel* label : pageWidget->findChildren<QLabel*>()) {
                    if (label->text() == QStringLiteral("Tollvane")) {
                        productColour = label->palette().color(QPalette::WindowText);
                    }
                }
            }
        }
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 998)))->click();
        // The panel number has to be read while the program still runs. It stays 0, which is not
        // the expected 5, when no help window opened.
        if (Display().HelpWindow() != nullptr) {
            helpPanel = Display().HelpWindow()->PanelNumber();
        }
        // This click must come last, since it ends the program and none of the windows used above
        // can be relied on afterwards.
        dynamic_cast<QPushButton*>(Display().WidgetFor(WinWindowFromID(main, 993)))->click();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Shell", "Startup", "Task Settings", "Paths",
                                              "System", "SwapFile", "FAT Cache", "HPFS Cache",
                                              "DOS Settings", "User Settings", "About"}));
    EXPECT_TRUE(everyPageShown);
    EXPECT_EQ(title, QStringLiteral("Tollvane"));
    EXPECT_TRUE(files.startsWith(QStringLiteral("CONFIG.SYS: C:\\CONFIG.SYS = ")))
        << files.toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("\nAUTOEXEC.BAT: C:\\AUTOEXEC.BAT = ")))
        << files.toStdString();
    EXPECT_TRUE(statusBelowButtons);
    EXPECT_TRUE(hasIcon);
    EXPECT_EQ(productColour, QColor(0, 0, 255));
    // Help shows the panel of the page on top, the Shell page.
    EXPECT_EQ(helpPanel, 5u);
    // The message is evaluated only when the expectation fails, and then there is at least one
    // box, so front() has an element to return.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().toStdString();
    EXPECT_TRUE(TopLevelDialogs().empty());
}

TEST(ApplicationIdentityTest, NamesTheProgramButAddsNothingToItsTitles) {
    // The application name belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString before = QCoreApplication::applicationName();
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tollvane"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tollvane"));
    // The desktop puts a display name that was set after every window title that does not end
    // in it ("WARNING — Tollvane"). None is set when the display name is merely the
    // application's name, whatever that is.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(before);
}

TEST_F(ProgramTest, CloseButtonEndsTheProgramWhichRemovesItsTemporaryFiles) {
    // The file is written only after the main window is up, so its disappearance is due to the
    // program's end and not to anything done at the start.
    const std::filesystem::path leftOver = prefix_.prefix() / "drive_c" / "~CONFIG.TMP";
    bool mainWindowShown = false;
    const int result = Run([&](HWND main) {
        mainWindowShown = Display().WidgetFor(main)->isVisible();
        testing::TempPrefix::Write(leftOver, "left over\n");
        Display().WidgetFor(main)->close();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_FALSE(std::filesystem::exists(leftOver));
    EXPECT_TRUE(TopLevelDialogs().empty());
}

}  // namespace
}  // namespace tollvane::qt_test
