// Windows from templates as widgets, and the user's input on them reaching the program as the
// messages that Presentation Manager would send.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/cp850_codec.h"
#include "platform/qt/pm_font.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_statics.h"
#include "tests/platform/qt/display_fixture.h"

namespace tollvane::qt_test {
namespace {

// Loads dialogs from template text and compares two views of each control: the Qt widget that the
// user sees and the state that the program reads through Win calls. Most tests share this form and
// address its controls by id. Input goes in on the widget side, by clicks, key events or insert(),
// and is checked in the recorded messages and queries; changes by the program go in through
// messages and are checked on the widget. Reaction stands for the program's own handling of a
// message, and Inbox collects what arrived, so a test that counts messages depends on what was
// sent before.
const char* const kForm = R"(
dialog 900 "Form" 10 10 200 100 titlebar sysmenu dlgborder font="10.Helv"
control groupbox 20 4 30 192 66 "~Choices"
control static -1 10 80 50 8 "~Name:"
control entry 3 60 80 100 8 "C:\\OS2" tabstop group limit=10
control checkbox 4 10 60 80 10 "~Enabled" tabstop group
control radiobutton 5 10 44 80 10 "~Yes" tabstop group
control radiobutton 6 100 44 80 10 "N~o" tabstop
control combobox 7 10 30 100 12 "" tabstop group limit=20
control entry 8 120 30 60 8 "" group readonly
control pushbutton 1 10 6 40 14 "OK" tabstop group default
control pushbutton 2 60 6 60 14 "Save & ~quit" tabstop group disabled
control static 9 130 6 60 8 "Blue" color=blue
control static 10 130 16 60 8 "Hidden" hidden
)";

using ControlsTest = DisplayTest;

// Looks up each control by its id and casts it to the expected widget class, so a null pointer
// means either that the control is missing or that it became another kind of widget.
TEST_F(ControlsTest, TemplateBecomesWidgetsWithTextsStatesAndColours) {
    const HWND dialog = Load(kForm);
    ASSERT_NE(dialog, NULLHANDLE);

    auto* name = WidgetOf<QLineEdit>(dialog, 3);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("C:\\OS2"));
    EXPECT_FALSE(name->isReadOnly());
    ASSERT_NE(WidgetOf<QLineEdit>(dialog, 8), nullptr);
    EXPECT_TRUE(WidgetOf<QLineEdit>(dialog, 8)->isReadOnly());

    auto* enabled = WidgetOf<QCheckBox>(dialog, 4);
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->text(), QStringLiteral("&Enabled"));
    EXPECT_FALSE(enabled->isChecked());
    ASSERT_NE(WidgetOf<QRadioButton>(dialog, 6), nullptr);
    EXPECT_EQ(WidgetOf<QRadioButton>(dialog, 6)->text(), QStringLiteral("N&o"));
    EXPECT_NE(WidgetOf<QComboBox>(dialog, 7), nullptr);
    EXPECT_EQ(WidgetOf<QGroupBox>(dialog, 20)->title(), QStringLiteral("&Choices"));

    auto* ok = WidgetOf<QPushButton>(dialog, 1);
    auto* quit = WidgetOf<QPushButton>(dialog, 2);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(quit->isDefault());
    // A real "&" shows as itself; the "~" marks the mnemonic.
    EXPECT_EQ(quit->text(), QStringLiteral("Save && &quit"));
    EXPECT_FALSE(quit->isEnabled());

    auto* blue = WidgetOf<QLabel>(dialog, 9);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The dialog has not been shown, so isVisible() would be false for every control;
    // isVisibleTo() the parent tells the control's own hidden state apart from that.
    EXPECT_FALSE(WidgetOf<QLabel>(dialog, 10)->isVisibleTo(blue->parentWidget()));
    EXPECT_TRUE(blue->isVisibleTo(blue->parentWidget()));
}

TEST_F(ControlsTest, MnemonicsOfLabelsAndGroupsReachTheFollowingControl) {
    const HWND dialog = Load(kForm);
    auto* name = WidgetOf<QLineEdit>(dialog, 3);
    // The label's id in the template is -1, which is no use for a lookup, so it is found by its
    // text among the children of the field's parent.
    QLabel* label = nullptr;
    for (QLabel* candidate : name->parentWidget()->findChildren<QLabel*>()) {
        if (candidate->text() == QStringLiteral("&Name:")) {
            label = candidate;
        }
    }
    ASSERT_NE(label, nullptr);
    // The buddy is what makes Alt+N move the focus to the field: the label itself takes no focus,
    // so its mnemonic has to belong to the control after it.
    EXPECT_EQ(label->buddy(), name);
    // A label that no key reaches shows no mark.
    EXPECT_EQ(WidgetOf<QLabel>(dialog, 9)->text(), QStringLiteral("Blue"));
}

TEST_F(ControlsTest, AStaticTextTooWideForItsBoxIsDrawnSmallerBeforeItIsCut) {
    const HWND dialog = Load(R"(
dialog 903 "Labels" 10 10 300 60 titlebar dlgborder font="10.Helv"
control static 3 10 40 280 8 "Comment for ~AUTOEXEC.BAT file:"
control static 4 10 28 110 8 "Comment for ~AUTOEXEC.BAT file:"
control static 5 10 16 40 8 "Comment for ~AUTOEXEC.BAT file:"
)");
    // The text is measured without the mnemonic mark, which takes no room of its own when drawn.
    const QString shown = QStringLiteral("Comment for AUTOEXEC.BAT file:");
    auto fits = [&](const QtStaticText& label) {
        return QFontMetrics(label.ShownFont()).horizontalAdvance(shown) <=
               label.contentsRect().width();
    };
    // The same text stands in boxes 280, 110 and 40 units wide, one for each outcome: the font
    // kept, the font reduced, and the least size with the text cut.
    auto* roomy = WidgetOf<QtStaticText>(dialog, 3);
    auto* tight = WidgetOf<QtStaticText>(dialog, 4);
    auto* tiny = WidgetOf<QtStaticText>(dialog, 5);
    ASSERT_TRUE(roomy && tight && tiny);
    ASSERT_GT(QFontMetrics(tight->font()).horizontalAdvance(shown), tight->width())
        << "the test needs a box narrower than the text";
    // A text that fits keeps the control's font; one that does not is drawn smaller and whole;
    // one that cannot fit even at the least size is drawn at that size, and cut.
    EXPECT_EQ(roomy->ShownFont(), roomy->font());
    EXPECT_LT(tight->ShownFont().pointSizeF(), tight->font().pointSizeF());
    EXPECT_GE(tight->ShownFont().pointSizeF(), SmallestFittingPoints());
    EXPECT_TRUE(fits(*tight));
    EXPECT_EQ(tiny->ShownFont().pointSizeF(), SmallestFittingPoints());
    EXPECT_FALSE(fits(*tiny));

    // The Insert comments dialog shows its labels whole, under its own title.
    const HWND comments =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProcedure, NULLHANDLE, 15, nullptr);
    QWidget* window = Display().WidgetFor(comments);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Insert comments"));
    int labels = 0;
    for (QtStaticText* label : window->findChildren<QtStaticText*>()) {
        // The mark is taken out before measuring, as it would count as a character and make the
        // label seem wider than it is drawn.
        const QString text = label->text().remove(QLatin1Char('&'));
        EXPECT_LE(QFontMetrics(label->ShownFont()).horizontalAdvance(text),
                  label->contentsRect().width())
            << text.toStdString();
        ++labels;
    }
    // Without a least count the loop above would pass on a window in which no label was found.
    EXPECT_GE(labels, 2);
}

// Compares the pixel rectangle that the program's side reports, with y counted upwards from the
// window's lower edge, with the widget's geometry, where y counts downwards from the top.
TEST_F(ControlsTest, ControlsStandWhereTheTemplatePutsThemWithYUpwards) {
    const HWND dialog = Load(kForm);
    auto* window = dynamic_cast<QtDialogWindow*>(Display().WidgetFor(dialog));
    ASSERT_NE(window, nullptr);
    const WindowSnapshot ok = SnapshotWindow(WinWindowFromID(dialog, 1));
    const WindowSnapshot enabled = SnapshotWindow(WinWindowFromID(dialog, 4));
    const QRect okRect = WidgetOf<QPushButton>(dialog, 1)->geometry();
    const QRect enabledRect = WidgetOf<QCheckBox>(dialog, 4)->geometry();
    // Measured from the bottom: the OK button's lower edge lies y pixels above the window's.
    EXPECT_EQ(okRect.x(), ok.x);
    // The lower edge is y + height, not QRect::bottom(), which is one pixel less. In a window 200
    // high, a button at 160 that is 28 high gives 200 - 188 = 12 as its y.
    EXPECT_EQ(window->height() - (okRect.y() + okRect.height()), ok.y);
    EXPECT_EQ(okRect.size(), QSize(ok.cx, ok.cy));
    // The check box has y 60 in the template and OK has y 6, so the box must stand higher in the
    // window, which for Qt is the smaller y.
    EXPECT_LT(enabledRect.bottom(), okRect.top());
    EXPECT_EQ(window->height() - (enabledRect.y() + enabledRect.height()), enabled.y);
}

TEST_F(ControlsTest, TabOrderFollowsTheTemplateAndSkipsControlsWithoutTabStop) {
    const HWND dialog = Load(kForm);
    QWidget* window = Display().WidgetFor(dialog);
    // The radio group (5 and 6) is one stop, at its first button while none is checked.
    const std::vector<QWidget*> expected = {
        WidgetOf<QWidget>(dialog, 3), WidgetOf<QWidget>(dialog, 4), WidgetOf<QWidget>(dialog, 5),
        WidgetOf<QWidget>(dialog, 7), WidgetOf<QWidget>(dialog, 1)};
    // The controls that the tab key stops at, in the order of the focus chain.
    std::vector<QWidget*> order;
    QWidget* at = expected.front();
    // The focus chain is a ring, so the walk ends when it is back at the first field. The test for
    // an empty order lets it start there, and the 200 steps bound it if the chain never comes
    // back.
    for (int step = 0; step < 200 && (order.empty() || at != expected.front()); ++step) {
        // Only direct children of the window count, which leaves out inner widgets such as a combo
        // box's own line edit. The enabled test drops button 2, which is disabled in the template
        // although it is a tab stop.
        if (at->parentWidget() == window && (at->focusPolicy() & Qt::TabFocus) != 0 &&
            at->isEnabled()) {
            order.push_back(at);
        }
        at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, expected);
    // Without the tabstop flag the field can still take the focus by a click, so its text can be
    // selected.
    EXPECT_EQ(WidgetOf<QWidget>(dialog, 8)->focusPolicy(), Qt::ClickFocus);
}

TEST_F(ControlsTest, ClicksReachTheOwnerAsCommandsAndControlNotices) {
    const HWND dialog = Load(kForm);
    // The handler does nothing and returns 0, so the check mark tested below cannot be its work:
    // the control has to change its own state on a click.
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    WidgetOf<QPushButton>(dialog, 1)->click();
    WidgetOf<QCheckBox>(dialog, 4)->click();

    const std::vector<Received> commands = ReceivedOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // In WM_COMMAND the low half of mp1 is the id of the button and the low half of mp2 says what
    // kind of control sent it.
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 1);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_PUSHBUTTON);
    const std::vector<Received> notices = ReceivedOf(dialog, WM_CONTROL);
    ASSERT_EQ(notices.size(), 1u);
    // WM_CONTROL packs two values into mp1: the control's id in the low half, here 4, and the
    // notice in the high half, here BN_CLICKED.
    EXPECT_EQ(SHORT1FROMMP(notices[0].mp1), 4);
    EXPECT_EQ(SHORT2FROMMP(notices[0].mp1), BN_CLICKED);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 4, BM_QUERYCHECK, 0, 0), 1);
    EXPECT_TRUE(WidgetOf<QCheckBox>(dialog, 4)->isChecked());
}

// Qt toggles a check box by itself on a click. The widget must therefore be set again from the
// program's state after the notice has been handled, or it would stay checked while BM_QUERYCHECK
// says 0.
TEST_F(ControlsTest, CheckBoxShowsOnlyTheProgramsState) {
    const HWND dialog = Load(kForm);
    // The program refuses the change: it unchecks the box again when told of the click.
    Reaction() = [](HWND window, ULONG message, MPARAM mp1, MPARAM) -> MRESULT {
        if (message == WM_CONTROL && SHORT1FROMMP(mp1) == 4) {
            WinSendDlgItemMsg(window, 4, BM_SETCHECK, MPFROMSHORT(0), 0);
        }
        return 0;
    };
    auto* box = WidgetOf<QCheckBox>(dialog, 4);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 4, BM_QUERYCHECK, 0, 0), 0);
}

TEST_F(ControlsTest, RadioButtonsFollowTheProgramsGroup) {
    const HWND dialog = Load(kForm);
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    auto* yes = WidgetOf<QRadioButton>(dialog, 5);
    auto* no = WidgetOf<QRadioButton>(dialog, 6);
    yes->click();
    EXPECT_TRUE(yes->isChecked());
    no->click();
    EXPECT_FALSE(yes->isChecked());
    EXPECT_TRUE(no->isChecked());
    // Clicking the checked button again leaves it checked, as the program keeps it.
    no->click();
    EXPECT_TRUE(no->isChecked());
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 5, BM_QUERYCHECK, 0, 0), 0);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 6, BM_QUERYCHECK, 0, 0), 1);
    // Three clicks give three notices: the second click on No is reported too, although it changes
    // nothing.
    EXPECT_EQ(ReceivedOf(dialog, WM_CONTROL).size(), 3u);
}

TEST_F(ControlsTest, ARadioGroupIsOneTabStopAtItsCheckedButtonAndTheArrowsMoveAndCheck) {
    const HWND dialog = Load(kForm);
    Reaction() = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    // Focus moves only count in an active window, so the dialog is shown and activated before any
    // arrow is pressed.
    ShowActive(Display().WidgetFor(dialog));
    auto* yes = WidgetOf<QRadioButton>(dialog, 5);
    auto* no = WidgetOf<QRadioButton>(dialog, 6);
    const HWND yesHandle = WinWindowFromID(dialog, 5);
    const HWND noHandle = WinWindowFromID(dialog, 6);
    auto tabStop = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; };
    EXPECT_TRUE(tabStop(yes));
    EXPECT_FALSE(tabStop(no));
    // The program checks No: the stop moves there.
    WinSendMsg(noHandle, BM_SETCHECK, MPFROMSHORT(1), 0);
    // BM_SETCHECK alone must move the stop, with no click or focus change. Otherwise the tab key
    // would enter the group at a button that is not checked.
    EXPECT_FALSE(tabStop(yes));
    EXPECT_TRUE(tabStop(no));

    // Down (and Right) go to the next button and check it, round from the last to the first;
    // Up (and Left) go back. The check box before the group is never reached.
    no->setFocus();
    // Each press crosses to the other button: Down wraps from No, the last, to Yes; Up wraps from
    // Yes, the first, to No; Right wraps to Yes again.
    PressKey(no, Qt::Key_Down);
    EXPECT_EQ(FocusWindow(), yesHandle);
    EXPECT_EQ(WinSendMsg(yesHandle, BM_QUERYCHECK, 0, 0), 1);
    EXPECT_TRUE(yes->isChecked());
    EXPECT_FALSE(no->isChecked());
    EXPECT_TRUE(tabStop(yes));
    PressKey(yes, Qt::Key_Up);
    EXPECT_EQ(FocusWindow(), noHandle);
    EXPECT_EQ(WinSendMsg(noHandle, BM_QUERYCHECK, 0, 0), 1);
    PressKey(no, Qt::Key_Right);
    EXPECT_EQ(FocusWindow(), yesHandle);
    // One notice for each of the three arrow presses; the BM_SETCHECK sent by the program at the
    // start adds none.
    EXPECT_EQ(ReceivedOf(dialog, WM_CONTROL).size(), 3u);
}

TEST_F(ControlsTest, ProgramsChangesShowWithoutComingBackAsTheUsers) {
    const HWND dialog = Load(kForm);
    // Clears what loading the dialog may have sent, so that the checks for empty lists below cover
    // only the changes made here.
    Inbox().clear();
    WinSetDlgItemText(dialog, 3, "D:\\APPS");
    WinSendDlgItemMsg(dialog, 4, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSendDlgItemMsg(dialog, 6, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinEnableWindow(WinWindowFromID(dialog, 2), TRUE);
    WinSendDlgItemMsg(dialog, 2, BM_SETDEFAULT, MPFROMSHORT(1), 0);
    // LM_INSERTITEM is given the address of a std::string here, not of its characters, so the
    // texts are named objects that live through the call.
    const std::string first = "C:\\OS2";
    const std::string second = "C:\\MMOS2";
    WinSendDlgItemMsg(dialog, 7, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(&first));
    WinSendDlgItemMsg(dialog, 7, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(&second));
    // Item numbers start at 0, so 1 selects the second item, C:\MMOS2.
    WinSendDlgItemMsg(dialog, 7, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));

    EXPECT_EQ(WidgetOf<QLineEdit>(dialog, 3)->text(), QStringLiteral("D:\\APPS"));
    // A text that the program set shows from its start, where a path names its drive.
    EXPECT_EQ(WidgetOf<QLineEdit>(dialog, 3)->cursorPosition(), 0);
    EXPECT_TRUE(WidgetOf<QCheckBox>(dialog, 4)->isChecked());
    EXPECT_TRUE(WidgetOf<QRadioButton>(dialog, 6)->isChecked());
    EXPECT_TRUE(WidgetOf<QPushButton>(dialog, 2)->isEnabled());
    EXPECT_TRUE(WidgetOf<QPushButton>(dialog, 2)->isDefault());
    auto* combo = WidgetOf<QComboBox>(dialog, 7);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("C:\\MMOS2"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("C:\\MMOS2"));

    // Nothing of it reached the program as a click or a notice.
    EXPECT_TRUE(ReceivedOf(dialog, WM_CONTROL).empty());
    EXPECT_TRUE(ReceivedOf(dialog, WM_COMMAND).empty());
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 4, BM_QUERYCHECK, 0, 0), 1);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "D:\\APPS");
}

TEST_F(ControlsTest, TypedTextAndSelectionReachTheProgram) {
    const HWND dialog = Load(kForm);
    auto* name = WidgetOf<QLineEdit>(dialog, 3);
    name->selectAll();
    // insert() replaces the selection and validates the result, as typing over a selected text
    // does; setText() would not go through the validator.
    name->insert(QStringLiteral("E:\\UTIL"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "E:\\UTIL");
    // E:\UTIL has seven characters. A text set by the program puts the cursor at 0, so 7 also
    // shows that the typed text was not written back into the field as if the program had set it.
    EXPECT_EQ(name->cursorPosition(), 7) << "the typing cursor stays where the user typed";

    const std::string first = "C:\\OS2";
    const std::string second = "C:\\MMOS2";
    WinSendDlgItemMsg(dialog, 7, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(&first));
    WinSendDlgItemMsg(dialog, 7, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(&second));
    auto* combo = WidgetOf<QComboBox>(dialog, 7);
    combo->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it by hand.
    emit combo->activated(1);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 7, LM_QUERYSELECTION,
                                MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0),
              1);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 7, 100), "C:\\MMOS2");

    // Typed into the combo box's field, a text that resembles an item stays as typed, also
    // when the field loses the focus or Enter is pressed.
    combo->lineEdit()->selectAll();
    // The text differs from the first item, C:\OS2, only in case. Matching that ignores case would
    // replace it with the item, and the program would read something the user did not type.
    combo->lineEdit()->insert(QStringLiteral("c:\\os2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->lineEdit(), &enter);
    // The field need not have the focus in this test, so the signal that losing it would bring is
    // emitted directly.
    emit combo->lineEdit()->editingFinished();
    EXPECT_EQ(WinQueryDlgItemText(dialog, 7, 100), "c:\\os2");
    EXPECT_EQ(combo->currentText(), QStringLiteral("c:\\os2"));
}

// A list of diff lines shows added, removed and hunk lines in colours of their own; a plain
// list and the context lines keep the list's colour.
TEST_F(ControlsTest, DiffLinesAreColouredByWhatTheyAre) {
    const HWND dialog = Load(R"(
dialog 901 "Diff" 10 10 200 100 titlebar
control listbox 3 4 4 90 90 "" difflines
control listbox 4 100 4 90 90 ""
)");
    ASSERT_NE(dialog, NULLHANDLE);
    const std::vector<std::string> lines = {"--- C:\\CONFIG.SYS", "@@ -1,2 +1,2 @@", " FILES=20",
                                            "-BUFFERS=30", "+BUFFERS=50"};
    // Both lists get the same five lines, so any difference in colour comes from the difflines
    // flag of list 3.
    for (const ULONG list : {3u, 4u}) {
        for (const std::string& line : lines) {
            WinSendDlgItemMsg(dialog, list, LM_INSERTITEM,
                              MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(&line));
        }
    }
    auto* diff = WidgetOf<QListWidget>(dialog, 3);
    auto* plain = WidgetOf<QListWidget>(dialog, 4);
    ASSERT_NE(diff, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(diff->count(), 5);
    // The brush of an item in the plain list is the reference for an item without a colour of its
    // own.
    const QBrush none = plain->item(0)->foreground();
    // This line begins with a minus sign like a removed line, yet must stay uncoloured: the
    // three-character heading has to be told apart from the single sign.
    EXPECT_EQ(diff->item(0)->foreground(), none) << "the file names' line";
    EXPECT_EQ(diff->item(2)->foreground(), none) << "a context line";
    const QColor hunk = diff->item(1)->foreground().color();
    const QColor removed = diff->item(3)->foreground().color();
    const QColor added = diff->item(4)->foreground().color();
    EXPECT_NE(diff->item(3)->foreground(), none);
    // The channels are compared, not exact values: removed lines lean to red, added ones to green
    // and hunk lines to blue, whatever the shade.
    EXPECT_GT(removed.red(), removed.green());
    EXPECT_GT(added.green(), added.red());
    EXPECT_GT(hunk.blue(), hunk.red());
    for (int row = 0; row < plain->count(); ++row) {
        EXPECT_EQ(plain->item(row)->foreground(), none) << "row " << row;
    }
}

TEST_F(ControlsTest, TypingStopsAtTheLimitButAProgramsLongerTextStaysWhole) {
    const HWND dialog = Load(kForm);
    auto* name = WidgetOf<QLineEdit>(dialog, 3);  // limit 10
    name->selectAll();
    // Thirteen characters exceed the limit of 10, and the whole insertion is refused, not cut to
    // the first ten, so the old text stays.
    name->insert(QStringLiteral("0123456789ABC"));
    EXPECT_EQ(name->text(), QStringLiteral("C:\\OS2"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "C:\\OS2");
    name->selectAll();
    // Exactly ten characters are still within the limit.
    name->insert(QStringLiteral("0123456789"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "0123456789");

    // The program shows a longer text: the field keeps it whole after a lower limit too.
    const std::string longer = "C:\\OS2\\APPS\\LONGER";
    WinSetDlgItemText(dialog, 3, longer);
    // QLineEdit's own maximum length would cut the text already in the field when lowered. The
    // text has 18 characters and the new limit is 5, so the limit must hold for typing only.
    WinSendDlgItemMsg(dialog, 3, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
    EXPECT_EQ(name->text(), FromCp850(longer));
    name->end(false);
    // The field is already beyond its limit, so not even one more character is taken.
    name->insert(QStringLiteral("X"));
    EXPECT_EQ(name->text(), FromCp850(longer));
}

TEST_F(ControlsTest, EveryCodePage850ByteSurvivesAnEntryField) {
    const HWND dialog = Load(kForm);
    std::string bytes;
    // The range covers 224 bytes, 0x20 to 0xFF. It leaves out the control codes below 0x20.
    for (int value = 0x20; value <= 0xFF; ++value) {
        bytes.push_back(static_cast<char>(value));
    }
    WinSetDlgItemText(dialog, 3, bytes);
    auto* name = WidgetOf<QLineEdit>(dialog, 3);
    const QString shown = name->text();
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(bytes.size()));
    // Each byte decodes to exactly one QChar, so byte b stands at index b - 0x20; 0x82 is at index
    // 98.
    EXPECT_EQ(shown.at(0x82 - 0x20), QChar(0x00E9));  // é
    EXPECT_EQ(shown.at(0xB0 - 0x20), QChar(0x2591));  // light shade

    // The user types a character, then the whole text again: the program receives every byte.
    name->selectAll();
    // The detour over a single character makes the program's text differ first. The full text read
    // at the end must then have been encoded from the widget, and is not what WinSetDlgItemText
    // left behind.
    name->insert(QStringLiteral("x"));
    ASSERT_EQ(WinQueryDlgItemText(dialog, 3, 1000), "x");
    name->selectAll();
    name->insert(shown);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 1000), bytes);
}

TEST_F(ControlsTest, CharactersThatCodePage850CannotHoldAreRefused) {
    const HWND dialog = Load(kForm);
    auto* name = WidgetOf<QLineEdit>(dialog, 3);
    name->setFocus();
    name->end(false);
    // These are sent as key events carrying a text, the way a keyboard delivers them: the euro
    // sign and a Chinese character, neither of which has a byte in code page 850.
    for (const QString& typed : {QStringLiteral("\u20AC"), QStringLiteral("\u6F22")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(name, &key);
    }
    EXPECT_EQ(name->text(), QStringLiteral("C:\\OS2"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "C:\\OS2");
    // A character that the code page has is still taken after the refusals: U+00C4 becomes the
    // byte 0x8E at the end, where the cursor was put.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00C4"));
    QApplication::sendEvent(name, &key);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 100), "C:\\OS2\x8E");
}

}  // namespace
}  // namespace tollvane::qt_test
