/*
 * Checks how dialog controls answer the two parties that change them: the program, which sends
 * messages such as BM_SETCHECK or LM_SELECTITEM, and the user, played by calls such as UserClick
 * and UserTypeText, whose result tells whether the action was accepted. Tests load a dialog from a
 * template built in code, act on its controls and read the outcome back through query messages,
 * SnapshotWindow or the messages ReceivedOf lists for the dialog. That list grows as a test goes
 * on, so a count in it depends on the steps before. CurrentReaction holds a function that runs
 * while a message is being delivered, which lets a test see the state the owner would see at that
 * moment.
 */
#include <gtest/gtest.h>

#include "tests/platform/windows/window_fixture.h"

namespace tollvane::testing {
namespace {

class ControlsTest : public WindowSystemTest {};

// --- Entry fields --------------------------------------------------------------------------

TEST_F(ControlsTest, EntryFieldKeepsEveryCharacterTheProgramSetsButTypingStopsAtTheLimit) {
    const HWND dialog = Load(MakeDialog(50, {MakeControl(ControlKind::EntryField, 3)}));
    const HWND field = WinWindowFromID(dialog, 3);
    EXPECT_EQ(WinSendMsg(field, EM_QUERYTEXTLIMIT, 0, 0), 32);

    // A prompt read from a file, longer than the default limit of 32.
    const std::string prompt = "$e[32;40m$p$g$e[0m $e[1;33m$t$h$h$h$e[0m";
    // Guards the test itself: with 32 characters or fewer the limit would not have to grow, and
    // the checks below would prove nothing. The prompt has 40.
    ASSERT_GT(prompt.size(), 32u);
    EXPECT_EQ(WinSetDlgItemText(dialog, 3, prompt), TRUE);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), prompt);
    // Setting the text raised the limit from 32 to 40; nothing sent EM_SETTEXTLIMIT.
    EXPECT_EQ(WinSendMsg(field, EM_QUERYTEXTLIMIT, 0, 0), static_cast<MRESULT>(prompt.size()));

    // Typing is cut at the limit, which is now the length of that prompt.
    EXPECT_TRUE(UserTypeText(field, prompt + "XYZ"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), prompt);

    // A lower limit set later (a page's Load on Refresh) keeps the text, and typing into it
    // never cuts what stood there: the user can shorten the text, not lengthen it.
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), prompt) << "a lower limit keeps the text";
    // UserTypeText replaces the whole text, it does not append. The cut falls at the greater of
    // the limit and the present length, here 40 and not 5, so only the "!" is lost.
    EXPECT_TRUE(UserTypeText(field, prompt + "!"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), prompt);
    // Seven characters are over the limit of 5 but under the 40 that stood there, so they are
    // taken whole.
    EXPECT_TRUE(UserTypeText(field, "1234567"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), "1234567");
    // The present length of 7 is now the ceiling, so nine characters are cut to seven.
    EXPECT_TRUE(UserTypeText(field, "123456789"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), "1234567");
    // Four characters are below the limit of 5, so from here on the limit itself is the ceiling
    // again and the next nine are cut to five.
    EXPECT_TRUE(UserTypeText(field, "1234"));
    EXPECT_TRUE(UserTypeText(field, "123456789"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 256), "12345") << "back within the limit";
}

TEST_F(ControlsTest, TemplateLimitAndTheDisplayHearsOfGrowth) {
    ControlTemplate wide = MakeControl(ControlKind::EntryField, 4);
    wide.textLimit = 260;
    const HWND dialog = Load(MakeDialog(51, {MakeControl(ControlKind::EntryField, 3), wide}));
    EXPECT_EQ(WinSendDlgItemMsg(dialog, 4, EM_QUERYTEXTLIMIT, 0, 0), 260);

    // Drops what loading the dialog recorded, so that the changes collected below come from the
    // one text set next.
    display.ClearRecords();
    WinSetDlgItemText(dialog, 3, std::string(40, 'x'));
    const HWND field = WinWindowFromID(dialog, 3);
    std::vector<WindowChange> changes;
    for (const WindowEvent& e : display.WindowEvents()) {
        if (e.window == field) {
            changes.push_back(e.change);
        }
    }
    // The order counts: the new limit is announced ahead of the text. A display that caps its own
    // field at the limit could otherwise cut the 40 characters to the old 32.
    EXPECT_EQ(changes, (std::vector<WindowChange>{WindowChange::TextLimit, WindowChange::Text}));
    EXPECT_EQ(SnapshotWindow(field).textLimit, 40);
}

TEST_F(ControlsTest, QueriesCopyAtMostSizeMinusOneCharacters) {
    const HWND dialog = Load(MakeDialog(52, {MakeControl(ControlKind::Static, 3, "Hello")}));
    // The size includes a place for a terminator: 4 leaves three characters and 6 is the smallest
    // that holds all five of "Hello". Size 0 has to give an empty text too, although one less than
    // it is negative.
    const struct {
        LONG size;
        std::string expected;
    } cases[] = {{0, ""}, {1, ""}, {4, "Hel"}, {6, "Hello"}, {100, "Hello"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WinQueryDlgItemText(dialog, 3, c.size), c.expected) << "size " << c.size;
        EXPECT_EQ(WinQueryWindowText(WinWindowFromID(dialog, 3), c.size), c.expected);
    }
}

TEST_F(ControlsTest, ReadOnlyOrDisabledFieldsRefuseTyping) {
    const HWND dialog = Load(
        MakeDialog(53, {MakeControl(ControlKind::EntryField, 3, "keep", kShown | ES_READONLY),
                        MakeControl(ControlKind::EntryField, 4, "keep", kShown | WS_DISABLED)}));
    EXPECT_FALSE(UserTypeText(WinWindowFromID(dialog, 3), "new"));
    EXPECT_FALSE(UserTypeText(WinWindowFromID(dialog, 4), "new"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 3, 10), "keep");
    EXPECT_EQ(WinQueryDlgItemText(dialog, 4, 10), "keep");
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(dialog, 4)));
    // The same field takes typing once it is enabled, so the refusal follows the state at the time
    // of typing and not the style the field was created with.
    WinEnableWindow(WinWindowFromID(dialog, 4), TRUE);
    EXPECT_TRUE(UserTypeText(WinWindowFromID(dialog, 4), "new"));
    EXPECT_EQ(WinQueryDlgItemText(dialog, 4, 10), "new");
}

// --- Buttons -------------------------------------------------------------------------------

TEST_F(ControlsTest, CheckBoxSetByProgramIsSilentClickedByUserToggledAndNotified) {
    const HWND dialog = Load(MakeDialog(54, {MakeControl(ControlKind::CheckBox, 4, "Enabled")}));
    const HWND box = WinWindowFromID(dialog, 4);
    // BM_SETCHECK answers with the state before the change, hence 0 although the box is checked
    // from now on.
    EXPECT_EQ(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0), 0) << "previous state";
    EXPECT_EQ(WinSendMsg(box, BM_QUERYCHECK, 0, 0), 1);
    EXPECT_TRUE(ReceivedOf(dialog, WM_CONTROL).empty());

    // The owner sees the new state when it is told of the click.
    MRESULT stateSeen = -1;
    CurrentReaction() = [&](HWND w, ULONG m, MPARAM, MPARAM) -> MRESULT {
        if (m == WM_CONTROL) {
            stateSeen = WinSendDlgItemMsg(w, 4, BM_QUERYCHECK, 0, 0);
        }
        return 0;
    };
    EXPECT_TRUE(UserClick(box));
    // The program had checked the box, so the click takes it from 1 to 0. The variable started at
    // -1, which is no check state, so 0 also proves that the reaction ran.
    EXPECT_EQ(stateSeen, 0);
    const auto notes = ReceivedOf(dialog, WM_CONTROL);
    ASSERT_EQ(notes.size(), 1u);
    // WM_CONTROL carries the control's id and the notification code in the two halves of mp1, and
    // the control's window in mp2.
    EXPECT_EQ(notes[0].mp1, MPFROM2SHORT(4, BN_CLICKED));
    EXPECT_EQ(HWNDFROMMP(notes[0].mp2), box);

    // Unlike BM_SETCHECK, a BM_CLICK sent by the program counts as a real click: it toggles the
    // box back to 1 and adds a second notification.
    WinSendMsg(box, BM_CLICK, 0, 0);
    EXPECT_EQ(WinSendMsg(box, BM_QUERYCHECK, 0, 0), 1);
    EXPECT_EQ(ReceivedOf(dialog, WM_CONTROL).size(), 2u);
}

TEST_F(ControlsTest, PushButtonsSendCommandOrHelpToTheirOwner) {
    const HWND dialog = Load(
        MakeDialog(55, {MakeControl(ControlKind::PushButton, 990, "~Save"),
                        MakeControl(ControlKind::PushButton, 998, "~Help", kShown | BS_HELP),
                        MakeControl(ControlKind::PushButton, 994, "Off", kShown | WS_DISABLED)}));
    EXPECT_TRUE(UserClick(WinWindowFromID(dialog, 990)));
    EXPECT_TRUE(UserClick(WinWindowFromID(dialog, 998)));
    EXPECT_FALSE(UserClick(WinWindowFromID(dialog, 994)));

    // Of the three clicks only the one on 990 becomes a command: BS_HELP turns the click on 998
    // into WM_HELP, and the disabled 994 sends nothing.
    const auto commands = ReceivedOf(dialog, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].mp1, MPFROMSHORT(990));
    EXPECT_EQ(commands[0].mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    EXPECT_EQ(ReceivedOf(dialog, WM_HELP).size(), 1u);
    // The last click went to the disabled 994, so this also shows that a refused click does not
    // move the focus.
    EXPECT_EQ(FocusWindow(), WinWindowFromID(dialog, 998)) << "a click focuses the button";

    // A disabled dialog passes no clicks to its buttons.
    WinEnableWindow(dialog, FALSE);
    EXPECT_FALSE(UserClick(WinWindowFromID(dialog, 990)));
    EXPECT_EQ(ReceivedOf(dialog, WM_COMMAND).size(), 1u);
}

TEST_F(ControlsTest, AskingForHelpActsAsTheHelpButtonButLeavesTheFocus) {
    const HWND dialog =
        Load(MakeDialog(56, {MakeControl(ControlKind::EntryField, 3),
                             MakeControl(ControlKind::PushButton, 1, "OK", kShown | BS_DEFAULT),
                             MakeControl(ControlKind::PushButton, 998, "Help", kShown | BS_HELP)}));
    const HWND field = WinWindowFromID(dialog, 3);
    // Puts the focus on a control other than the help button, so that the check further down can
    // tell whether asking for help moved it.
    ASSERT_TRUE(UserFocus(field));
    EXPECT_TRUE(UserAskHelp(dialog));
    const auto help = ReceivedOf(dialog, WM_HELP);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].mp1, MPFROMSHORT(998));
    // The message is the same as for a click on the button, so the owner needs no separate case
    // for it.
    EXPECT_EQ(help[0].mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    EXPECT_EQ(FocusWindow(), field);
    EXPECT_FALSE(UserAskHelp(field)) << "a control is no dialog to ask";

    // A help button that cannot be pressed gives no help either.
    for (const ULONG style : {kShown | BS_HELP | WS_DISABLED, WS_TABSTOP | BS_HELP}) {
        // One style disables the button, the other is built without kShown. The two dialogs get
        // different ids, 57 and 58.
        const HWND greyed =
            Load(MakeDialog((style & WS_DISABLED) != 0 ? 57 : 58,
                            {MakeControl(ControlKind::PushButton, 998, "Help", style)}));
        // A help button that is there but cannot be pressed ends the request. The dialog is not
        // asked in its place, as it is below when it has no help button at all.
        EXPECT_FALSE(UserAskHelp(greyed));
        EXPECT_TRUE(ReceivedOf(greyed, WM_HELP).empty());
    }

    // Without a help button the dialog itself is asked, as by the help key.
    const HWND plain = Load(MakeDialog(59, {MakeControl(ControlKind::EntryField, 3)}));
    EXPECT_TRUE(UserAskHelp(plain));
    const auto asked = ReceivedOf(plain, WM_HELP);
    ASSERT_EQ(asked.size(), 1u);
    // The source in mp2 is what tells the two ways apart: CMDSRC_ACCELERATOR here,
    // CMDSRC_PUSHBUTTON when a help button stood in.
    EXPECT_EQ(SHORT1FROMMP(asked[0].mp2), CMDSRC_ACCELERATOR);

    // A disabled dialog takes no help key.
    WinEnableWindow(plain, FALSE);
    EXPECT_FALSE(UserAskHelp(plain));
    EXPECT_EQ(ReceivedOf(plain, WM_HELP).size(), 1u);
}

TEST_F(ControlsTest, RadioGroupsNeverShowTwoChoices) {
    // Group 1: 10 (first of the dialog, no flag), 11, 12. Group 2 starts at the entry field 20.
    // Group 3 starts at 30.
    const HWND dialog = Load(MakeDialog(
        56, {MakeControl(ControlKind::RadioButton, 10), MakeControl(ControlKind::RadioButton, 11),
             MakeControl(ControlKind::RadioButton, 12),
             MakeControl(ControlKind::EntryField, 20, "", kShown | WS_GROUP),
             MakeControl(ControlKind::RadioButton, 21),
             MakeControl(ControlKind::RadioButton, 30, "", kShown | WS_GROUP),
             MakeControl(ControlKind::RadioButton, 31)}));
    auto checked = [&](LONG id) { return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0); };

    WinSendDlgItemMsg(dialog, 10, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSendDlgItemMsg(dialog, 21, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSendDlgItemMsg(dialog, 30, BM_SETCHECK, MPFROMSHORT(1), 0);
    // Checking 12 has to clear 10, two buttons ahead in the same group. The search must stop at
    // the entry field 20: its WS_GROUP ends group 1 although it is no radio button itself, and so
    // 21 keeps its check.
    WinSendDlgItemMsg(dialog, 12, BM_SETCHECK, MPFROMSHORT(1), 0);
    EXPECT_EQ(checked(10), 0);
    EXPECT_EQ(checked(12), 1);
    EXPECT_EQ(checked(21), 1) << "another group";
    EXPECT_EQ(checked(30), 1) << "another group";

    EXPECT_TRUE(UserClick(WinWindowFromID(dialog, 31)));
    EXPECT_EQ(checked(30), 0);
    EXPECT_EQ(checked(31), 1);
    EXPECT_EQ(checked(12), 1);
    const auto notes = ReceivedOf(dialog, WM_CONTROL);
    // One notification for the whole exchange: 31 reports the click, while 30 loses its check
    // silently, as do the buttons the program set before.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].mp1, MPFROM2SHORT(31, BN_CLICKED));

    // Unchecking one leaves the others as they are.
    WinSendDlgItemMsg(dialog, 12, BM_SETCHECK, MPFROMSHORT(0), 0);
    // A group may be left without a choice; no other button is checked in place of 12.
    EXPECT_EQ(checked(10) + checked(11) + checked(12), 0);
}

// --- Lists and combo boxes -----------------------------------------------------------------

std::string ItemText(HWND list, SHORT index, USHORT size) {
    // The start value shows whether the control wrote to the string at all: an empty result means
    // it was cleared, not that the message was ignored.
    std::string text = "untouched";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), size),
               MPFROMP(&text));
    return text;
}

// Returns the index the item got. The message carries the address of the caller's string, often a
// temporary that ends with the call, so the list has to keep its own copy. The cast carries
// special positions such as LIT_END, which are negative, through the unsigned parameter with their
// bits unchanged.
MRESULT Insert(HWND list, SHORT index, const std::string& text) {
    return WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMP(&text));
}

// LIT_FIRST asks for the first selected item. The answer is narrowed to a signed short so that it
// compares equal to LIT_NONE when nothing is selected.
SHORT Selection(HWND list) {
    return SHORT1FROMMR(
        WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0));
}

TEST_F(ControlsTest, ListSelectionBelongsToItsItem) {
    const HWND dialog = Load(MakeDialog(57, {MakeControl(ControlKind::ListBox, 3)}));
    const HWND list = WinWindowFromID(dialog, 3);
    EXPECT_EQ(Selection(list), LIT_NONE);
    EXPECT_EQ(Insert(list, LIT_END, "A"), 0);
    EXPECT_EQ(Insert(list, LIT_END, "C"), 1);
    EXPECT_EQ(Insert(list, LIT_NONE, "D"), 2) << "LIT_NONE as position appends";
    EXPECT_EQ(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), TRUE), TRUE);  // C

    EXPECT_EQ(Insert(list, 1, "B"), 1);  // ahead of the selection: A B C D
    // C was selected at index 1. An insertion at that very index counts as ahead of it, so the
    // selection moves with C to 2; the insertion at 3 below leaves it there.
    EXPECT_EQ(Selection(list), 2);
    Insert(list, 3, "C2");  // behind it: A B C C2 D
    EXPECT_EQ(Selection(list), 2);
    // The answer is the number of items left, 4 of 5. Removing an item ahead of C brings the
    // selection down from 2 to 1.
    EXPECT_EQ(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), 0), 4);  // B C C2 D
    EXPECT_EQ(Selection(list), 1);
    EXPECT_EQ(ItemText(list, 1, 100), "C");

    EXPECT_EQ(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0), 3);  // the selected item
    // The selection goes with its item and does not pass to C2, which moves up into index 1.
    EXPECT_EQ(Selection(list), LIT_NONE);
    EXPECT_EQ(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), TRUE), FALSE) << "no item 3";
    EXPECT_EQ(Selection(list), LIT_NONE);
    EXPECT_EQ(SnapshotWindow(list).items, (std::vector<std::string>{"B", "C2", "D"}));

    // Selects an item first, so that LM_DELETEALL has a selection to clear.
    EXPECT_TRUE(UserSelectItem(list, 2));
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(Selection(list), LIT_NONE);
}

// The owner follows what the user does to a list box or a field: a selection of another item
// (LN_SELECT) and a change of text (EN_CHANGE) reach it as WM_CONTROL, with the state already
// changed; the program's own changes, a selection that stays and a combo box tell nothing.
TEST_F(ControlsTest, UsersSelectionAndTypingAreToldToTheOwner) {
    const HWND dialog = Load(MakeDialog(
        62, {MakeControl(ControlKind::ListBox, 3), MakeControl(ControlKind::EntryField, 4),
             MakeControl(ControlKind::ComboBox, 5)}));
    const HWND list = WinWindowFromID(dialog, 3);
    const HWND field = WinWindowFromID(dialog, 4);
    const HWND combo = WinWindowFromID(dialog, 5);
    for (const HWND withItems : {list, combo}) {
        Insert(withItems, LIT_END, "C:\\OS2");
        Insert(withItems, LIT_END, "C:\\MMOS2");
    }
    // -2 is neither an item index nor LIT_NONE, so a reaction that did not run cannot pass for an
    // answer from the list.
    MRESULT selectionSeen = -2;
    std::string textSeen;
    CurrentReaction() = [&](HWND w, ULONG m, MPARAM mp1, MPARAM) -> MRESULT {
        if (m == WM_CONTROL && SHORT2FROMMP(mp1) == LN_SELECT && SHORT1FROMMP(mp1) == 3) {
            selectionSeen = WinSendDlgItemMsg(w, 3, LM_QUERYSELECTION,
                                              MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0);
        } else if (m == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE) {
            textSeen = WinQueryDlgItemText(w, 4, 100);
        }
        return 0;
    };

    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), TRUE);
    WinSetDlgItemText(dialog, 4, "set by the program");
    EXPECT_TRUE(UserSelectItem(combo, 1));
    EXPECT_TRUE(UserTypeText(combo, "typed"));
    // The result says that the action was accepted, not that anything changed: selecting item 0
    // again, or typing the text already there, succeeds without a notification.
    EXPECT_TRUE(UserSelectItem(list, 0)) << "the item that is selected already";
    EXPECT_TRUE(UserTypeText(field, "set by the program"));
    // Covers all six steps above: two changes by the program, two user actions in the combo box
    // and two that leave the state as it was.
    EXPECT_TRUE(ReceivedOf(dialog, WM_CONTROL).empty());

    EXPECT_TRUE(UserSelectItem(list, 1));
    EXPECT_EQ(selectionSeen, 1);
    EXPECT_TRUE(UserTypeText(field, "C:\\TOOLS"));
    EXPECT_EQ(textSeen, "C:\\TOOLS");
    const auto notes = ReceivedOf(dialog, WM_CONTROL);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].mp1, MPFROM2SHORT(3, LN_SELECT));
    EXPECT_EQ(HWNDFROMMP(notes[0].mp2), list);
    EXPECT_EQ(notes[1].mp1, MPFROM2SHORT(4, EN_CHANGE));
    EXPECT_EQ(HWNDFROMMP(notes[1].mp2), field);
}

TEST_F(ControlsTest, ListItemTextIsCutToMaximumLessOne) {
    const HWND dialog = Load(MakeDialog(58, {MakeControl(ControlKind::ListBox, 3)}));
    const HWND list = WinWindowFromID(dialog, 3);
    Insert(list, LIT_END, "C:\\OS2;C:\\OS2\\SYSTEM");
    EXPECT_EQ(ItemText(list, 0, 100), "C:\\OS2;C:\\OS2\\SYSTEM");
    // Room for 7 keeps six characters, exactly "C:\OS2"; room for 1 holds the terminator alone.
    EXPECT_EQ(ItemText(list, 0, 7), "C:\\OS2");
    EXPECT_EQ(ItemText(list, 0, 1), "");
    EXPECT_EQ(ItemText(list, 5, 100), "") << "no such item";
    // Without a string to fill, the control must not write and answers 0.
    EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, 7), MPFROMP(nullptr)), 0);
}

TEST_F(ControlsTest, ComboBoxFieldShowsTheSelectedItemWhole) {
    const HWND dialog = Load(MakeDialog(59, {MakeControl(ControlKind::ComboBox, 3)}));
    const HWND combo = WinWindowFromID(dialog, 3);
    const std::string longPath = "D:\\PROGRAMS\\SOME VERY LONG DIRECTORY\\BIN";
    Insert(combo, LIT_END, "C:\\OS2");
    Insert(combo, LIT_END, longPath);
    WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(1), TRUE);
    // The path has 40 characters; a selection made by the program puts all of them in the field.
    EXPECT_EQ(WinQueryWindowText(combo, 300), longPath);

    EXPECT_TRUE(UserSelectItem(combo, 0));
    EXPECT_EQ(WinQueryWindowText(combo, 300), "C:\\OS2");
    EXPECT_TRUE(UserTypeText(combo, std::string(60, 'x')));
    // The limit stands at the 40 characters of the longer item, and selecting the six of "C:\OS2"
    // afterwards did not lower it, so sixty typed characters are cut to 40.
    EXPECT_EQ(WinQueryWindowText(combo, 300).size(), longPath.size()) << "typing stops";
    EXPECT_EQ(Selection(combo), 0) << "typing leaves the list alone";
    EXPECT_FALSE(UserSelectItem(combo, 7));
}

// --- Notebook ------------------------------------------------------------------------------

TEST_F(ControlsTest, NotebookPagesTabsWindowsAndTopPage) {
    const HWND dialog = Load(MakeDialog(60, {MakeControl(ControlKind::Notebook, 2)}));
    const HWND book = WinWindowFromID(dialog, 2);
    const USHORT style = BKA_MAJOR | BKA_AUTOPAGESIZE;
    const ULONG first =
        LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, 0, MPFROM2SHORT(style, BKA_FIRST)));
    const ULONG second =
        LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, first, MPFROM2SHORT(style, BKA_NEXT)));
    // Inserted after the first page once more, so it lands ahead of the second: the order is
    // first, between, second, not the order of insertion.
    const ULONG between =
        LONGFROMMR(WinSendMsg(book, BKM_INSERTPAGE, first, MPFROM2SHORT(style, BKA_NEXT)));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(WinSendMsg(book, BKM_INSERTPAGE, 999, MPFROM2SHORT(style, BKA_NEXT)), 0)
        << "no such reference page";
    // The insertion refused above added no page. Its answer of 0 is free to mean failure because
    // real page ids are not 0.
    EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGECOUNT, 0, 0), 3);

    // Asks for a page by its place. BKA_NEXT counts from the reference page, while BKA_TOP and
    // BKA_LAST are asked below with a reference of 0.
    auto query = [&](ULONG reference, USHORT order) {
        return LONGFROMMR(
            WinSendMsg(book, BKM_QUERYPAGEID, reference, MPFROM2SHORT(order, BKA_MAJOR)));
    };
    EXPECT_EQ(query(0, BKA_TOP), first) << "the first page is on top until turned";
    EXPECT_EQ(query(first, BKA_NEXT), between);
    EXPECT_EQ(query(0, BKA_LAST), second);

    const HWND page = Load(MakeDialog(61, {}), book);
    EXPECT_EQ(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, second, MPFROMHWND(page)), TRUE);
    EXPECT_EQ(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, 999, MPFROMHWND(page)), FALSE);
    const std::string tab = "Paths";
    WinSendMsg(book, BKM_SETTABTEXT, second, MPFROMP(&tab));
    EXPECT_EQ(HWNDFROMMP(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, second, 0)), page);
    // A page that was given no window answers 0, and setting one for the second page did not touch
    // the first.
    EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, first, 0), 0);
    std::string read;
    WinSendMsg(book, BKM_QUERYTABTEXT, second, MPFROMP(&read));
    EXPECT_EQ(read, "Paths");

    EXPECT_EQ(WinSendMsg(book, BKM_TURNTOPAGE, second, 0), TRUE);
    EXPECT_EQ(query(0, BKA_TOP), second);
    // The user's turn and the program's BKM_TURNTOPAGE change the same top page, so BKA_TOP
    // follows both.
    EXPECT_TRUE(UserTurnToPage(book, between));
    EXPECT_EQ(query(0, BKA_TOP), between);
    EXPECT_FALSE(UserTurnToPage(book, 999));

    WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(90, 25), MPFROMSHORT(BKA_MAJORTAB));
    WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY),
               MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));
    const WindowSnapshot s = SnapshotWindow(book);
    EXPECT_EQ(s.tabWidth, 90);
    EXPECT_EQ(s.tabHeight, 25);
    // Stops the test here if the table is too short, since the next line indexes it directly.
    ASSERT_GT(s.colours.size(), BKA_BACKGROUNDMAJORCOLORINDEX);
    EXPECT_EQ(s.colours[BKA_BACKGROUNDMAJORCOLORINDEX], CLR_PALEGRAY);
    ASSERT_EQ(s.pages.size(), 3u);
    // The snapshot lists pages in notebook order, so the page inserted second is at index 2.
    EXPECT_EQ(s.pages[2].tabText, "Paths");
    EXPECT_EQ(s.pages[2].pageWindow, page);

    // A page window that is destroyed stops being the page's window.
    WinDestroyWindow(page);
    // The notebook has to let go of the destroyed window's handle, so the page answers 0 again,
    // like one that never had a window.
    EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGEWINDOWHWND, second, 0), 0);
}

}  // namespace
}  // namespace tollvane::testing
