// The notebook on the desktop: its pages, their tabs on the right, and turning the pages.

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>

#include "platform/qt/pm_font.h"
#include "platform/qt/qt_notebook.h"
#include "platform/windows/user_actions.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Turns a notebook of two pages by mouse, keys and messages, and compares the page that the
// notebook reports with the page widgets that are visible. SetUp builds the same book for each
// NotebookTest, with the first page on top. A page behind it has no widgets until they are needed:
// WidgetFor makes them, while ShownWidget only looks, so tests of this late making use
// ShownWidget. The templates share letters on purpose, "~Save" with "~Save settings" and "~Page"
// with "~Path:", to show who answers a mnemonic first. The last test covers such sharing within a
// plain dialog.
const char* const kBook = R"(
dialog 910 "Book" 0 0 400 240 titlebar sysmenu sizeborder font="10.Helv"
control notebook 2 6 42 388 182 "" tabstop group backpagesbr majortabright spiralbind
control pushbutton 990 12 11 44 14 "~Save" tabstop group font="8.Helv"
control pushbutton 996 60 11 44 14 "~Page" tabstop group font="8.Helv"
control pushbutton 998 350 11 44 14 "Help" tabstop group help font="8.Helv"
)";
// The raw literal keeps both backslashes, and the template reader makes one of them: the field
// shows C:\OS2.
const char* const kFirstPage = R"(
dialog 911 "" 0 0 260 150 font="10.Helv"
control static -1 10 112 100 8 "~Path:"
control entry 3 10 100 100 8 "C:\\OS2" tabstop group
control pushbutton 10 10 60 80 14 "~Save settings" tabstop group
)";
const char* const kSecondPage = R"(
dialog 912 "" 0 0 260 150 font="10.Helv"
control checkbox 4 10 100 100 10 "~Enabled" tabstop group
control pushbutton 5 10 60 80 14 "~Page" tabstop group disabled
)";

class NotebookTest : public DisplayTest {
  protected:
    // Registers the page templates before the loop loads them by number, then inserts the pages in
    // order, so that 911 is the first page and 912 the second.
    void SetUp() override {
        DisplayTest::SetUp();
        Register(kFirstPage);
        Register(kSecondPage);
        main_ = Load(kBook);
        notebook_ = WinWindowFromID(main_, 2);
        WinSendMsg(notebook_, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY),
                   MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
        WinSendMsg(notebook_, BKM_SETDIMENSIONS, MPFROM2SHORT(90, 25), MPFROMSHORT(BKA_MAJORTAB));
        // Also marks the first turn of the loop: 911 goes in with 0 and BKA_FIRST, and its id then
        // places 912 behind it with BKA_NEXT.
        ULONG previous = 0;
        for (const ULONG page : {911u, 912u}) {
            const ULONG id = LONGFROMMR(WinSendMsg(
                notebook_, BKM_INSERTPAGE, MPFROMLONG(previous),
                MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, previous == 0 ? BKA_FIRST : BKA_NEXT)));
            const HWND window =
                WinLoadDlg(notebook_, notebook_, RecordingProcedure, NULLHANDLE, page, nullptr);
            WinSendMsg(notebook_, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(window));
            const std::string tab = page == 911 ? "Shell" : "Startup";
            // The parameter points to a std::string that lives for one turn of the loop. That is
            // long enough, since WinSendMsg returns only when the message has been handled.
            WinSendMsg(notebook_, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(&tab));
            pages_.push_back(window);
            pageIds_.push_back(id);
            previous = id;
        }
        book_ = dynamic_cast<QtNotebook*>(Display().WidgetFor(notebook_));
        // Qt calls a widget visible only when its ancestors are shown too; without this PageShows
        // would be false for both pages.
        Display().WidgetFor(main_)->show();
    }

    // Asks the notebook itself which page is on top, apart from which widgets can be seen, so that
    // tests can check both.
    ULONG TopPage() const {
        return LONGFROMMR(
            WinSendMsg(notebook_, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, BKA_MAJOR)));
    }

    // Asking makes the page's widgets if it has none yet, so a test that expects none must check
    // that before it calls this.
    bool PageShows(std::size_t index) { return Display().WidgetFor(pages_[index])->isVisible(); }

    HWND main_ = NULLHANDLE;
    HWND notebook_ = NULLHANDLE;
    QtNotebook* book_ = nullptr;
    // Runs parallel to pageIds_: index 0 is page 911 with the tab "Shell", index 1 is page 912
    // with the tab "Startup".
    std::vector<HWND> pages_;
    std::vector<ULONG> pageIds_;
};

TEST_F(NotebookTest, PagesLieOnThePageWithTheirTabsOnTheRight) {
    ASSERT_NE(book_, nullptr);
    EXPECT_TRUE(PageShows(0));
    EXPECT_FALSE(PageShows(1));
    const QRect page = book_->PageRect();
    for (const HWND window : pages_) {
        EXPECT_TRUE(page.contains(Display().WidgetFor(window)->geometry()));
        EXPECT_EQ(Display().WidgetFor(window)->palette().color(QPalette::Window),
                  QColor(204, 204, 204));
    }
    // Tabs of 90 by 25 for the normal font, grown or shrunk with the desktop's text, one under
    // the other, right of the page and its back pages.
    const QRect first = book_->TabRect(0);
    const QRect second = book_->TabRect(1);
    EXPECT_EQ(first.width(), std::lround(90 * DesktopTextScale()));
    EXPECT_EQ(second.top() - first.top(), std::lround(25 * DesktopTextScale()));
    EXPECT_GT(first.left(), page.right());
    EXPECT_LE(first.right(), book_->width());
    // The page's controls sit inside the page.
    QWidget* field = Display().WidgetFor(WinWindowFromID(pages_[0], 3));
    EXPECT_TRUE(Display().WidgetFor(pages_[0])->rect().contains(field->geometry()));
}

// The lightest and darkest pixel of a part of a picture, by lightness.
std::pair<int, int> LightnessRange(const QImage& picture, const QRect& part) {
    int lightest = 0, darkest = 255;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const int lightness = picture.pixelColor(x, y).lightness();
            lightest = std::max(lightest, lightness);
            darkest = std::min(darkest, lightness);
        }
    }
    return {darkest, lightest};
}

TEST_F(NotebookTest, EveryColourFollowsADarkPaletteAndTheLightLookStays) {
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    for (const auto& [role, colour] :
         std::vector<std::pair<QPalette::ColorRole, QColor>>{{QPalette::Window, "#222020"},
                                                             {QPalette::WindowText, "#ffffff"},
                                                             {QPalette::Base, "#3d3d3d"},
                                                             {QPalette::Text, "#ffffff"},
                                                             {QPalette::Button, "#424245"},
                                                             {QPalette::ButtonText, "#ffffff"}}) {
        dark.setColor(role, colour);
    }
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const QImage picture = book_->grab().toImage();
    const QWidget* page = Display().WidgetFor(pages_[0]);
    const QColor pageColour = page->palette().color(QPalette::Window);
    const QColor labelText = page->palette().color(QPalette::WindowText);
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    const QColor lightPage = page->palette().color(QPalette::Window);

    // The page is dark, its text light; in the picture the page and the tabs behind it are
    // dark and their names stand out in light letters.
    EXPECT_LT(pageColour.lightness(), 80);
    EXPECT_GT(labelText.lightness() - pageColour.lightness(), 150);
    const QRect emptyPart = book_->PageRect().adjusted(10, 10, -10, -10);
    const auto [pageDarkest, pageLightest] =
        LightnessRange(picture, QRect(emptyPart.bottomLeft() - QPoint(-20, 20), QSize(20, 10)));
    EXPECT_LT(pageLightest, 80);
    const auto [tabDarkest, tabLightest] = LightnessRange(picture, book_->TabRect(1));
    EXPECT_LT(tabDarkest, 80);
    EXPECT_GT(tabLightest, 200) << "the tab's name shows";
    // On the light palette the page is Presentation Manager's pale grey, as it always was.
    EXPECT_EQ(lightPage, QColor(204, 204, 204));
}

TEST_F(NotebookTest, ClickOnATabTurnsToItsPage) {
    const QPoint onSecond = book_->TabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, onSecond, book_->mapToGlobal(onSecond),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Only the press is sent: the page turns without waiting for the release.
    QApplication::sendEvent(book_, &press);
    EXPECT_EQ(TopPage(), pageIds_[1]);
    EXPECT_FALSE(PageShows(0));
    EXPECT_TRUE(PageShows(1));
}

TEST_F(NotebookTest, ArrowKeysTurnThePagesAndTheProgramTurnsThemToo) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(book_, &down);
    EXPECT_EQ(TopPage(), pageIds_[1]);
    QApplication::sendEvent(book_, &down);  // the last page stays on top
    EXPECT_EQ(TopPage(), pageIds_[1]);
    WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(pageIds_[0]), 0);
    EXPECT_TRUE(PageShows(0));
    EXPECT_FALSE(PageShows(1));
}

TEST_F(NotebookTest, F1InTheNotebookAsksTheWindowForHelpAndTheArrowKeysStillTurn) {
    WinSetFocus(HWND_DESKTOP, notebook_);
    QKeyEvent help(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(book_, &help);
    // The request reaches the dialog that holds the notebook, once, and not a page.
    EXPECT_EQ(ReceivedOf(main_, WM_HELP).size(), 1u);
    EXPECT_EQ(FocusWindow(), notebook_);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Goes to whatever widget has the focus now, so the page would not turn if F1 had taken the
    // focus elsewhere.
    QApplication::sendEvent(Display().WidgetFor(FocusWindow()), &down);
    EXPECT_EQ(TopPage(), pageIds_[1]);
}

TEST_F(NotebookTest, AltAndALetterReachThePageOnTopBeforeTheWindow) {
    // Answers 0 itself, so that the dialog stays for the next key; the default dialog procedure of
    // Presentation Manager would dismiss it on WM_COMMAND.
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    ShowActive(Display().WidgetFor(main_));
    const HWND field = WinWindowFromID(pages_[0], 3);
    WinSetFocus(HWND_DESKTOP, field);
    auto* shownField = dynamic_cast<QLineEdit*>(Display().WidgetFor(field));
    ASSERT_NE(shownField, nullptr);

    // The page's "~Save settings" wins over the window's "~Save"; the field keeps its text.
    PressAlt(shownField, 's');
    ASSERT_EQ(ReceivedOf(pages_[0], WM_COMMAND).size(), 1u);
    // 10 is the page's "~Save settings"; the window's "~Save" would have sent 990 to main_.
    EXPECT_EQ(SHORT1FROMMP(ReceivedOf(pages_[0], WM_COMMAND)[0].mp1), 10);
    EXPECT_TRUE(ReceivedOf(main_, WM_COMMAND).empty());
    EXPECT_EQ(shownField->text(), QStringLiteral("C:\\OS2"));

    // A label's mnemonic moves the focus to the control after it.
    WinSetFocus(HWND_DESKTOP, notebook_);
    PressAlt(book_, 'p');
    EXPECT_EQ(FocusWindow(), field);

    // On the second page nothing marks S, and its "~Page" is disabled: the window answers.
    WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(pageIds_[1]), 0);
    WinSetFocus(HWND_DESKTOP, notebook_);
    PressAlt(book_, 's');
    PressAlt(book_, 'p');
    const std::vector<Received> commands = ReceivedOf(main_, WM_COMMAND);
    // S gives 990 and P gives 996, both from the window. A disabled button does not keep its
    // letter from the controls behind it.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 990);
    EXPECT_EQ(SHORT1FROMMP(commands[1].mp1), 996);
    // Here the page on top does mark the letter: E belongs to its "~Enabled" box, and the key
    // clicks it.
    PressAlt(book_, 'e');
    EXPECT_EQ(WinSendDlgItemMsg(pages_[1], 4, BM_QUERYCHECK, 0, 0), 1);

    // The hidden first page answers nothing, and a letter that nobody marks does nothing.
    Inbox().clear();
    PressAlt(book_, 'z');
    EXPECT_TRUE(Inbox().empty());
    EXPECT_TRUE(ReceivedOf(pages_[0], WM_COMMAND).empty());
}

TEST_F(NotebookTest, TabKeyGoesFromTheNotebookIntoThePageOnTop) {
    QWidget* field = Display().WidgetFor(WinWindowFromID(pages_[0], 3));
    QWidget* next = book_->nextInFocusChain();
    // The focus chain is a ring that also holds hidden widgets. These are passed over, and coming
    // back to the notebook ends the search.
    while (next != nullptr && next != book_ && !next->isVisible()) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, field);
}

// The first widget after the notebook that the tab key reaches.
QWidget* NextInTabOrder(QWidget* notebook) {
    QWidget* next = notebook->nextInFocusChain();
    // If no other widget is visible, the ring leads back and the notebook itself is returned. Only
    // visibility is tested, not whether a widget is enabled or takes the focus.
    while (next != nullptr && next != notebook && !next->isVisible()) {
        next = next->nextInFocusChain();
    }
    return next;
}

// A page that is not on top gets its widgets when it first comes on top: they then show what
// the program set on it while it waited, and take their place in the tab order.
TEST_F(NotebookTest, CtrlPageDownFromAFieldTakesTheFocusIntoTheNewPageAndTheKeysFollowIt) {
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    ShowActive(Display().WidgetFor(main_));
    QWidget* field = Display().WidgetFor(WinWindowFromID(pages_[0], 3));
    UserFocus(WinWindowFromID(pages_[0], 3));
    ASSERT_EQ(QApplication::focusWidget(), field);

    PressKey(field, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(TopPage(), pageIds_[1]);
    // The new page's first stop has the focus, for the program as for the desktop, and the
    // next key acts there: the space ticks Enabled.
    const HWND enabled = WinWindowFromID(pages_[1], 4);
    EXPECT_EQ(FocusWindow(), enabled);
    QWidget* box = Display().WidgetFor(enabled);
    ASSERT_EQ(QApplication::focusWidget(), box);
    PressKey(box, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(ReceivedOf(pages_[1], WM_CONTROL).size(), 1u);

    // From the tabs, the keys turn the pages and the focus stays on the tabs.
    UserFocus(notebook_);
    PressKey(book_, Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(TopPage(), pageIds_[0]);
    EXPECT_EQ(FocusWindow(), notebook_);
    EXPECT_EQ(QApplication::focusWidget(), book_);
}

TEST_F(NotebookTest, AFocusedButtonThatTheProgramDisablesLeavesTheFocusOnItsPage) {
    ShowActive(Display().WidgetFor(main_));
    const HWND button = WinWindowFromID(pages_[0], 10);
    UserFocus(button);
    ASSERT_EQ(QApplication::focusWidget(), Display().WidgetFor(button));
    // As a page's Undo does after the last change it takes back.
    WinEnableWindow(button, FALSE);
    QCoreApplication::processEvents();
    const HWND field = WinWindowFromID(pages_[0], 3);
    EXPECT_EQ(QApplication::focusWidget(), Display().WidgetFor(field));
    EXPECT_EQ(FocusWindow(), field);
}

// A page that is not on top gets its widgets when it first comes on top: they then show what
// the program set on it while it waited, and take their place in the tab order.
TEST_F(NotebookTest, APageShowsWhatTheProgramSetMeanwhileWhenItFirstComesOnTop) {
    const HWND box = WinWindowFromID(pages_[1], 4);
    const HWND button = WinWindowFromID(pages_[1], 5);
    EXPECT_NE(Display().ShownWidget(WinWindowFromID(pages_[0], 3)), nullptr);
    // The starting point of the test: only the page on top has widgets so far.
    EXPECT_EQ(Display().ShownWidget(pages_[1]), nullptr);

    // These calls change windows that have no widgets yet. The template says "~Enabled", not
    // checked, and a disabled button, so each value read after the turn can only come from here.
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSetWindowText(box, "~Active");
    WinEnableWindow(button, TRUE);
    EXPECT_EQ(Display().ShownWidget(box), nullptr) << "a change alone makes no widget";

    WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(pageIds_[1]), 0);
    // Looks without making anything, so a widget found here was made by turning the page and not
    // by the question.
    auto* shownBox = dynamic_cast<QCheckBox*>(Display().ShownWidget(box));
    ASSERT_NE(shownBox, nullptr);
    EXPECT_TRUE(shownBox->isVisible());
    EXPECT_TRUE(shownBox->isChecked());
    EXPECT_EQ(shownBox->text(), QStringLiteral("&Active"));
    EXPECT_TRUE(Display().ShownWidget(button)->isEnabled());
    QWidget* page = Display().ShownWidget(pages_[1]);
    // A page made late has to get the same place and background as one that was laid out at the
    // start.
    EXPECT_TRUE(book_->PageRect().contains(page->geometry()));
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(204, 204, 204));
    EXPECT_FALSE(PageShows(0));
    // Qt's tab order follows the order of creation by default. The box was made after the window's
    // buttons and would come behind them if it were not given its place after the notebook.
    EXPECT_EQ(NextInTabOrder(book_), shownBox);

    // Back on the first page, the tab key reaches its field again.
    WinSendMsg(notebook_, BKM_TURNTOPAGE, MPFROMLONG(pageIds_[0]), 0);
    EXPECT_EQ(NextInTabOrder(book_), Display().ShownWidget(WinWindowFromID(pages_[0], 3)));
}

TEST_F(NotebookTest, FocusGivenToAControlOfAPageNotShownYetMakesItsWidgets) {
    const HWND box = WinWindowFromID(pages_[1], 4);
    // A control needs a widget to hold the focus, so this makes the widgets of its page, but it
    // does not turn the notebook to that page.
    WinSetFocus(HWND_DESKTOP, box);
    QWidget* shown = Display().ShownWidget(box);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentWidget(), Display().ShownWidget(pages_[1]));
    EXPECT_FALSE(shown->isVisible()) << "its page is not on top";
    EXPECT_TRUE(PageShows(0));
}

TEST_F(NotebookTest, ABoxOwnedByAPageNotShownYetStandsOverItsWindow) {
    QWidget* parent = nullptr;
    // Runs while the box exists and notes its parent, then answers OK in place of a user.
    Display().SetTestHook({[&](QMessageBox& box) {
                               parent = box.parentWidget();
                               return static_cast<int>(QMessageBox::Ok);
                           },
                           nullptr});
    WinMessageBox(HWND_DESKTOP, WinWindowFromID(pages_[1], 4), "Text", "Title", 0, MB_OK);
    // The owner has no widget to stand over, so the box takes the dialog around the notebook as
    // its parent.
    EXPECT_EQ(parent, Display().ShownWidget(main_));
    EXPECT_EQ(Display().ShownWidget(pages_[1]), nullptr) << "the box needs no widget of the page";
}

}  // namespace
}  // namespace tollvane::qt_test

namespace tollvane::qt_test {
namespace {

// Two controls of one window that mark the same letter.
const char* const kSharedLetters = R"(
dialog 915 "Shared" 0 0 200 120 titlebar sysmenu font="10.Helv"
control static -1 10 90 60 8 "~Prompt:"
control entry 3 80 90 100 8 "$P$G" tabstop group
control checkbox 4 10 60 150 10 "~Protected mode only" tabstop group
control checkbox 5 10 40 150 10 "~Undelete" tabstop group disabled
control checkbox 6 10 20 150 10 "~UMB's" tabstop group
)";

// Pressing a shared letter only moves the focus, from one control that marks it to the next and
// round again. Only a letter with a single enabled control acts on it.
TEST_F(DisplayTest, AMnemonicThatSeveralControlsShareMovesTheFocusAlongThemAndActsOnNone) {
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    const HWND dialog = Load(kSharedLetters);
    QWidget* window = Display().WidgetFor(dialog);
    ShowActive(window);
    const HWND prompt = WinWindowFromID(dialog, 3);
    const HWND protectedOnly = WinWindowFromID(dialog, 4);
    // Starts on the last control, which does not mark P, so the first press has to come round to
    // the top of the dialog.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, 6));

    // P: the field after "~Prompt:", then the check box, then round again to the field.
    const HWND expected[] = {prompt, protectedOnly, prompt};
    for (const HWND next : expected) {
        // The focus is asked for on each turn, because every press has to start from the control
        // that the one before reached.
        PressAlt(Display().WidgetFor(FocusWindow()), 'p');
        EXPECT_EQ(FocusWindow(), next);
    }
    EXPECT_EQ(WinSendMsg(protectedOnly, BM_QUERYCHECK, 0, 0), 0) << "moving to it is no click";

    // U: the disabled "~Undelete" cannot take part, so "~UMB's" alone marks it and is clicked.
    PressAlt(Display().WidgetFor(FocusWindow()), 'u');
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 6, BM_QUERYCHECK, 0, 0), 1);
}

}  // namespace
}  // namespace tollvane::qt_test
