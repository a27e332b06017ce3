// The frame that the desktop puts around a top-level window: the status line along its bottom,
// the notebook that grows with the window, the screen's room as the limit of its size, and the
// size and place that it comes back with.

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_notebook.h"
#include "platform/qt/qt_status_line.h"
#include "platform/qt/window_geometry.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Loads dialogs from text templates through the Presentation Manager calls and then measures the
// Qt widgets that stand for the same window handles. LoadBook gives the first two tests a dialog
// with one notebook page, whose handle it leaves in page_; the size tests load kHuge and kSmall
// without a page. Sizes and places settle only while events run, so a test calls LetShow between a
// change and the measuring of it. The last test needs no dialog and reads a message box through
// the display's test hook.
const char* const kBook = R"(
dialog 920 "Book" 0 0 400 240 titlebar sysmenu sizeborder font="10.Helv"
control notebook 2 6 42 388 182 "" tabstop group backpagesbr majortabright spiralbind
control pushbutton 990 12 11 44 14 "~Save" tabstop group font="8.Helv"
control pushbutton 998 350 11 44 14 "Help" tabstop group help font="8.Helv"
)";
const char* const kPage = R"(
dialog 921 "" 0 0 260 150 font="10.Helv"
control entry 3 10 100 100 8 "C:\\OS2" tabstop group
)";
// Small enough that the window still fits the screen after the test has made it 60 by 40 pixels
// larger.
const char* const kSmall = R"(
dialog 923 "Small" 0 0 200 120 titlebar sysmenu sizeborder font="10.Helv"
control notebook 2 6 30 188 84 "" tabstop group backpagesbr majortabright spiralbind
control pushbutton 990 12 8 44 14 "~Save" tabstop group font="8.Helv"
)";
// Far larger than any screen the tests run on.
const char* const kHuge = R"(
dialog 922 "Huge" 0 0 2400 1800 titlebar sysmenu sizeborder font="10.Helv"
control notebook 2 6 42 2388 1740 "" tabstop group backpagesbr majortabright spiralbind
control pushbutton 990 12 11 44 14 "~Save" tabstop group font="8.Helv"
)";

class FrameTest : public DisplayTest {
  protected:
    // The page template is registered first, because WinLoadDlg asks for it by its number, 921.
    // Returns the dialog and keeps the page in page_.
    HWND LoadBook() {
        Register(kPage);
        const HWND main = Load(kBook);
        const HWND notebook = WinWindowFromID(main, 2);
        // BKA_FIRST needs no page to stand beside, hence the 0 as first parameter. The answer is
        // the id by which the notebook knows the page.
        const ULONG id = LONGFROMMR(WinSendMsg(
            notebook, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_FIRST)));
        page_ = WinLoadDlg(notebook, notebook, RecordingProcedure, NULLHANDLE, 921, nullptr);
        // Ties the loaded window to the page id; until then the page has no window to show.
        WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(page_));
        return main;
    }

    // Null when the handle has no widget of this class, so the tests assert the result before they
    // use it.
    QtDialogWindow* Window(HWND dialog) {
        return dynamic_cast<QtDialogWindow*>(Display().WidgetFor(dialog));
    }

    // Lets the display show the top-level windows, as it does once the program waits.
    static void LetShow() {
        // Handling one event can post others, such as a layout after a resize, so one pass may not
        // be enough. The passes take what is pending and do not wait.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    HWND page_ = NULLHANDLE;
};

TEST_F(FrameTest, StatusLineLiesBelowTheTemplateAndItsButtonSendsItsCommand) {
    const HWND main = LoadBook();
    QtDialogWindow* window = Window(main);
    ASSERT_NE(window, nullptr);
    // Taken before the first status text, since the line comes into being with that text and adds
    // its own height to the window.
    const int before = window->height();
    EXPECT_EQ(window->StatusLine(), nullptr);

    ASSERT_TRUE(TvSetStatusText(main, TVSL_FILES, "CONFIG.SYS: C:\\CONFIG.SYS\nAUTOEXEC.BAT: x"));
    ASSERT_TRUE(TvSetStatusText(main, TVSL_CHECK, "All there"));
    ASSERT_TRUE(TvSetStatusButton(main, TVSL_CHECK, 777, "~Check..."));
    QtStatusLine* line = window->StatusLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PartLabel(TVSL_FILES)->FullText(),
              QStringLiteral("CONFIG.SYS: C:\\CONFIG.SYS\nAUTOEXEC.BAT: x"));
    EXPECT_EQ(line->PartLabel(TVSL_CHECK)->FullText(), QStringLiteral("All there"));
    EXPECT_EQ(TvQueryStatusText(main, TVSL_CHECK), "All there");
    // The window grew by the line, and the template's controls keep clear of it.
    EXPECT_EQ(window->height(), before + line->height());
    const QRect save = WidgetOf<QPushButton>(main, 990)->geometry();
    EXPECT_LE(save.bottom(), line->geometry().top());
    // QRect::bottom() is top + height - 1: in a window 300 high, a line that reaches the lower
    // edge has its bottom at 299.
    EXPECT_EQ(line->geometry().bottom(), window->height() - 1);
    EXPECT_GE(line->height(), line->sizeHint().height()) << "the button's row has its room";

    QPushButton* check = line->PartButton(TVSL_CHECK);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("&Check..."));
    // Answers 0 to whatever it is handed. The default dialog procedure of Presentation Manager
    // would dismiss the dialog on WM_COMMAND.
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    check->click();
    const std::vector<Received> commands = ReceivedOf(main, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 777);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_PUSHBUTTON);

    // An empty label takes the button away, so the pointer in check is not used after this call.
    ASSERT_TRUE(TvSetStatusButton(main, TVSL_CHECK, 777, ""));
    EXPECT_EQ(line->PartButton(TVSL_CHECK), nullptr);
    EXPECT_FALSE(TvSetStatusText(main, 9, "no such part"));
}

TEST_F(FrameTest, NotebookGrowsWithTheWindowWhileTheButtonsStayAlongTheBottom) {
    const HWND main = LoadBook();
    QtDialogWindow* window = Window(main);
    ASSERT_NE(window, nullptr);
    // The line is there before anything is measured; set later, its height would mix with the
    // growth that the test checks.
    TvSetStatusText(main, TVSL_FILES, "files");
    LetShow();
    auto* notebook = dynamic_cast<QtNotebook*>(Display().WidgetFor(WinWindowFromID(main, 2)));
    ASSERT_NE(notebook, nullptr);
    QWidget* save = WidgetOf<QPushButton>(main, 990);
    QWidget* page = Display().WidgetFor(page_);
    const QRect book = notebook->geometry();
    // The distance is compared, not the place: with a height of 300 and the button's bottom at 270
    // it is 30, and at a height of 420 the bottom has to be at 390.
    const int saveFromBottom = window->height() - save->geometry().bottom();
    const QSize grown = window->size() + QSize(200, 120);

    window->resize(grown);
    LetShow();
    EXPECT_EQ(notebook->geometry().size(), book.size() + QSize(200, 120));
    // Qt counts y downwards. The lower edge moves by 120 and the height grows by 120, so the
    // notebook's top stays where it was.
    EXPECT_EQ(notebook->geometry().bottomLeft(), book.bottomLeft() + QPoint(0, 120));
    EXPECT_EQ(window->height() - save->geometry().bottom(), saveFromBottom);
    EXPECT_EQ(save->geometry().left(), SnapshotWindow(WinWindowFromID(main, 990)).x);
    // The page fills the notebook's page area; its controls stand in its middle.
    const QRect entry = WidgetOf<QWidget>(page_, 3)->geometry();
    const WindowSnapshot pageWindow = SnapshotWindow(page_);
    // The page is wider than its template, and half of the surplus lies on the left: a page of 500
    // for a template of 300 moves the entry 100 to the right of its template place.
    EXPECT_EQ(entry.left(),
              (page->width() - pageWindow.cx) / 2 + SnapshotWindow(WinWindowFromID(page_, 3)).x);
    EXPECT_FALSE(window->HorizontalScroll()->isVisible());
}

TEST_F(FrameTest, WindowLargerThanTheScreenKeepsItsButtonsInViewAndItsNotebookScrolls) {
    const HWND main = Load(kHuge);
    QtDialogWindow* window = Window(main);
    ASSERT_NE(window, nullptr);
    LetShow();
    const QRect room = window->screen()->availableGeometry();
    ASSERT_GT(window->ContentSize().width(), room.width());
    EXPECT_LE(window->minimumWidth(), room.width());
    EXPECT_LE(window->minimumHeight(), room.height());
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height());

    // The Save button at the template's bottom is in view without scrolling, and stays there.
    QWidget* save = WidgetOf<QPushButton>(main, 990);
    QWidget* book = Display().WidgetFor(WinWindowFromID(main, 2));
    const QRect saveAt = save->geometry();
    EXPECT_TRUE(window->rect().contains(saveAt));
    QScrollBar* down = window->VerticalScroll();
    ASSERT_TRUE(down->isVisible());
    EXPECT_TRUE(window->HorizontalScroll()->isVisible());
    // The notebook's scroll bar stands beside the notebook, above the buttons.
    const QRect view = book->parentWidget()->geometry();
    EXPECT_EQ(down->geometry().top(), view.top());
    EXPECT_LE(down->geometry().bottom(), saveAt.top());
    EXPECT_EQ(down->geometry().left(), view.right() + 1);
    EXPECT_EQ(book->geometry().top(), 0);

    // An arrow moves by a line of text; the wheel (which the controls pass on to the window)
    // scrolls the notebook down, its top moving up, by lines; the buttons never move.
    EXPECT_EQ(down->singleStep(), window->fontMetrics().lineSpacing());
    EXPECT_EQ(window->HorizontalScroll()->singleStep(), window->fontMetrics().lineSpacing());
    const QPointF over = saveAt.center();
    QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    EXPECT_EQ(down->value(), QApplication::wheelScrollLines() * down->singleStep());
    EXPECT_EQ(book->geometry().top(), -down->value());
    down->setValue(down->maximum());
    EXPECT_EQ(book->geometry().top(), -down->maximum());
    EXPECT_EQ(book->geometry().bottom(), view.height() - 1) << "scrolled to the notebook's end";
    EXPECT_EQ(save->geometry(), saveAt);
}

TEST_F(FrameTest, WindowComesBackAtTheSizeItHadWhenItClosed) {
    HWND main = Load(kSmall);
    LetShow();
    QtDialogWindow* window = Window(main);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // Within the screen's room, which a restored window never exceeds.
    const QSize chosen = window->size() + QSize(60, 40);
    window->resize(chosen);
    window->move(window->pos() + QPoint(30, -15));
    const QPoint place = window->pos();
    LetShow();
    WinDestroyWindow(main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(StoredWindowPlace(923).has_value());

    main = Load(kSmall);
    LetShow();
    window = Window(main);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), chosen);
    EXPECT_EQ(window->pos(), place);
    // A window that another window owns keeps no geometry of its own.
    EXPECT_FALSE(StoredWindowPlace(921).has_value());
}

// The main window's status line as the program sets it at its start: the files on two lines,
// the boot check's verdict with its button.
void SetStartStatus(HWND main) {
    TvSetStatusText(main, TVSL_FILES, "CONFIG.SYS: C:\\CONFIG.SYS\nAUTOEXEC.BAT: C:\\AUTOEXEC.BAT");
    TvSetStatusText(main, TVSL_CHECK, "All files that the statements name are there");
    TvSetStatusButton(main, TVSL_CHECK, 777, "~Check...");
}

TEST_F(FrameTest, AWindowNeverChangesItsOwnSizeAcrossStartsOrWhenItsStatusLineChanges) {
    QSize closedAt;
    for (int start = 0; start < 4; ++start) {
        const HWND main = Load(kSmall);
        SetStartStatus(main);
        LetShow();
        QtDialogWindow* window = Window(main);
        ASSERT_NE(window, nullptr);
        if (start == 0) {
            closedAt = window->size() + QSize(40, 30);
            window->resize(closedAt);
            LetShow();
        }
        EXPECT_EQ(window->size(), closedAt) << "start " << start;
        if (start == 1) {
            // A Save's result, then a longer one, go into the status line; the window keeps its
            // size, the line stays along its bottom and the buttons above it.
            for (const char* result :
                 {"Saved: CONFIG.SYS 2 lines changed, AUTOEXEC.BAT unchanged", "one\ntwo"}) {
                TvSetStatusText(main, TVSL_SAVED, result);
                LetShow();
                EXPECT_EQ(window->size(), closedAt) << result;
                const QRect line = window->StatusLine()->geometry();
                EXPECT_EQ(line.bottom(), window->height() - 1) << result;
                EXPECT_LE(WidgetOf<QPushButton>(main, 990)->geometry().bottom(), line.top())
                    << result;
            }
        }
        WinDestroyWindow(main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrameTest, BoxKeepsItsTextAndShowsTheDetailBelowIt) {
    QString text, detail;
    Display().SetTestHook({[&](QMessageBox& box) {
                               text = box.text();
                               detail = box.informativeText();
                               return static_cast<int>(QMessageBox::Ok);
                           },
                           nullptr});
    EXPECT_EQ(TvMessageBoxDetail(HWND_DESKTOP, HWND_DESKTOP, "Error", "Error",
                                 "C:\\CONFIG.SYS (/mnt/CONFIG.SYS): Read-only file system", 0,
                                 MB_OK | MB_ERROR),
              MBID_OK);
    EXPECT_EQ(text, QStringLiteral("Error"));
    // The detail as the program gave it, with places to break after its path separators.
    EXPECT_EQ(detail.remove(QChar(0x200B)),
              QStringLiteral("C:\\CONFIG.SYS (/mnt/CONFIG.SYS): Read-only file system"));
    TvMessageBoxDetail(HWND_DESKTOP, HWND_DESKTOP, "Plain", "Error", "", 0, MB_OK | MB_ERROR);
    EXPECT_EQ(text, QStringLiteral("Plain"));
    EXPECT_TRUE(detail.isEmpty());
}

}  // namespace
}  // namespace tollvane::qt_test
