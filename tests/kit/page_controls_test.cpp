// What a page showed and what the user changed since: the kit's record of a page's controls,
// the Undo memo made from the same table, and the write of a changed statement that asks before
// it overwrites another program's edit.

#include <cstdio>
#include <string>
#include <vector>

#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/page_controls.h"
#include "kit/page_procedure.h"
#include "kit/statement_writes.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// A page on the Startup page's template: two check boxes feed the first statement, the radio
// group the second, and a box feeds both.
constexpr ULONG kFirstBox = 3;
constexpr ULONG kSecondBox = 4;
constexpr ULONG kBothBox = 6;
constexpr ULONG kYes = 7;
constexpr ULONG kNo = 8;
constexpr ULONG kThird = 9;

// The letters go in a fixed order, so both boxes give AB whichever was clicked first. With neither
// checked the proposal is still a Write, of an empty value, and not a Remove. kBothBox is not read
// here although the table says it feeds this statement.
Proposal ProposeBoxes(HWND page) {
    return {Proposal::Write, std::string(IsChecked(page, kFirstBox) ? "A" : "") +
                                 (IsChecked(page, kSecondBox) ? "B" : "")};
}

// Three outcomes: kYes writes YES, kNo removes the statement, and kThird or no choice at all gives
// the default Proposal, which leaves the statement as the file has it.
Proposal ProposeChoice(HWND page) {
    if (IsChecked(page, kYes)) {
        return {Proposal::Write, "YES"};
    }
    return IsChecked(page, kNo) ? Proposal{Proposal::Remove, {}} : Proposal{};
}

// The third column is a mask of the statements a control feeds, where Statement(n) means row n of
// kStatements. The last column says whether Undo covers the control; kBothBox is the one row left
// out.
const ControlRow kControls[] = {
    {kFirstBox, ControlKind::Check, Statement(0), true},
    {kSecondBox, ControlKind::Check, Statement(0), true},
    {kBothBox, ControlKind::Check, Statement(0) | Statement(1), false},
    {kYes, ControlKind::Check, Statement(1), true},
    {kNo, ControlKind::Check, Statement(1), true},
    {kThird, ControlKind::Check, Statement(1), true},
};

// The order of the rows is their numbering: BOXES= is statement 0 and CHOICE= is statement 1, for
// the masks above as well as for Write(0) and Write(1). The rows hold the address of ConfigFile
// because SetUp assigns the path later.
const StatementRow kStatements[] = {
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "BOXES=", ProposeBoxes},
    {&ConfigFile, "CONFIG.SYS", StatementForm::Setting, "CHOICE=", ProposeChoice},
};

const PageControls Controls = {kControls, kStatements};

// Load shows the file's statements.
MRESULT Load(HWND page, ULONG, MPARAM, MPARAM) {
    // Load sets three of the six controls. kNo, kThird and kBothBox are not touched, so a repeated
    // WM_INITDLG does not clear them here.
    const std::string boxes = QuerySetting(ConfigFile, "BOXES=");
    SetCheck(page, kFirstBox, boxes.find('A') != std::string::npos);
    SetCheck(page, kSecondBox, boxes.find('B') != std::string::npos);
    SetCheck(page, kYes, QuerySetting(ConfigFile, "CHOICE=") == "YES");
    return 0;
}

// The row with 0 and nullptr ends the table.
const MessageRow Messages[] = {{WM_INITDLG, Load}, {0, nullptr}};
const PageRows Rows = {3, DestroyThePage, Messages, nullptr, &Controls};

MRESULT TestPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}

class PageControlsTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
        // The file has to exist before WinLoadDlg, because WM_INITDLG arrives during that call and
        // Load reads the file then. Each test therefore starts with kFirstBox and kYes checked.
        WriteFile(ConfigFile, "rem start\r\nBOXES=A\r\nCHOICE=YES\r\n");
        page_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestPage, NULLHANDLE, 3, nullptr);
        ASSERT_NE(page_, NULLHANDLE);
    }

    // A failed ASSERT_TRUE leaves this method but not the test that called it, so the test runs on
    // with the control unclicked.
    void Click(ULONG id) const { ASSERT_TRUE(tollvane::UserClick(Control(page_, id))); }

    // For tests that look at the outcome alone; the result text is dropped.
    WriteOutcome Write(std::size_t statement) {
        ResultText result;
        return SaveStatement(page_, statement, result);
    }

    HWND page_ = NULLHANDLE;
};

TEST_F(PageControlsTest, AStatementIsChangedOnlyWhileAControlDiffersFromWhatTheLoadShowed) {
    EXPECT_EQ(ChangedStatements(page_), 0U);
    EXPECT_FALSE(AnyStatementChanged());
    EXPECT_FALSE(FileHasChangedStatements(&ConfigFile));

    Click(kSecondBox);
    EXPECT_EQ(ChangedStatements(page_), Statement(0));
    EXPECT_TRUE(FileHasChangedStatements(&ConfigFile));
    EXPECT_FALSE(FileHasChangedStatements(&AutoexecFile));
    Click(kSecondBox);
    EXPECT_EQ(ChangedStatements(page_), 0U) << "clicked back: no change";

    // Choosing kNo takes the check from kYes, so two controls differ from the record, yet both
    // feed the same statement and one bit is set.
    Click(kNo);
    EXPECT_EQ(ChangedStatements(page_), Statement(1));
    Click(kYes);
    EXPECT_EQ(ChangedStatements(page_), 0U);

    // The comparison is between controls, not proposed values: neither proposal function reads
    // this box, and still both statements count as changed.
    Click(kBothBox);
    EXPECT_EQ(ChangedStatements(page_), Statement(0) | Statement(1));

    // A Load records anew: what it shows is the page's unchanged state.
    WinSendMsg(page_, WM_INITDLG, MPVOID, MPVOID);
    // Load leaves kBothBox as the click set it, so the zero comes from the new record and not from
    // the box being put back.
    EXPECT_EQ(ChangedStatements(page_), 0U);
}

TEST_F(PageControlsTest, UndoMemoGivesBackEveryCheckAlsoARadioGroupWithNoChoice) {
    // The group is emptied by setting the checks directly, since a click on a radio button makes a
    // choice and cannot take one away.
    SetCheck(page_, kYes, false);
    SetCheck(page_, kNo, false);
    SetCheck(page_, kThird, false);
    const ControlMemo memo = KeepUndoControls(page_, Controls);
    EXPECT_EQ(memo.size(), 5U) << "the box outside the Undo stays out of the memo";

    Click(kThird);
    Click(kSecondBox);
    Click(kBothBox);
    // At this point kThird, kSecondBox and kBothBox differ from the memo's moment. The first two
    // go back, which leaves the radio group without a choice again.
    PutUndoControlsBack(page_, Controls, memo);
    EXPECT_TRUE(IsChecked(page_, kFirstBox));
    EXPECT_FALSE(IsChecked(page_, kSecondBox));
    EXPECT_FALSE(IsChecked(page_, kYes));
    EXPECT_FALSE(IsChecked(page_, kNo));
    EXPECT_FALSE(IsChecked(page_, kThird));
    EXPECT_TRUE(IsChecked(page_, kBothBox)) << "not covered by Undo";

    Click(kNo);
    // The second memo holds a choice, so putting it back must both check kNo and clear kThird.
    const ControlMemo chosen = KeepUndoControls(page_, Controls);
    Click(kThird);
    PutUndoControlsBack(page_, Controls, chosen);
    EXPECT_TRUE(IsChecked(page_, kNo));
    EXPECT_FALSE(IsChecked(page_, kThird));
}

TEST_F(PageControlsTest, AWrittenStatementCountsAsSavedWhileTheOtherStaysChanged) {
    Click(kSecondBox);
    Click(kNo);
    BeginSaveReport();
    EXPECT_EQ(Write(0), WriteOutcome::Written);
    EXPECT_EQ(ReadFile(ConfigFile), "rem start\r\nBOXES=AB\r\nCHOICE=YES\r\n");
    // Writing statement 0 renews the record for that statement alone; the click on kNo still
    // differs from what was loaded.
    EXPECT_EQ(ChangedStatements(page_), Statement(1));
    EXPECT_EQ(LoadedValue(page_, 0), std::optional<std::string>("AB"));
    // The proposal here is a Remove, and taking the line out also counts as Written.
    EXPECT_EQ(Write(1), WriteOutcome::Written);
    EXPECT_EQ(ReadFile(ConfigFile), "rem start\r\nBOXES=AB\r\n");
    EXPECT_EQ(ChangedStatements(page_), 0U);
    // A removed statement is recorded as absent, which is not the same as present with an empty
    // value.
    EXPECT_EQ(LoadedValue(page_, 1), std::nullopt);
}

// An empty question means that no box may appear. The answer is queued in every case, so it
// affects the expected outcome only where a question is given.
struct OtherProgramCase {
    const char* name;
    const char* fileNow;  // the file as another program left it after the Load
    ULONG answer;
    const char* question;
    const char* fileAfter;
};

class OtherProgramTest : public PageControlsTest,
                         public ::testing::WithParamInterface<OtherProgramCase> {};

TEST_P(OtherProgramTest, AsksBeforeWritingOverTheOtherProgramsValue) {
    const OtherProgramCase& c = GetParam();
    // The click comes before the file is replaced, so the page's record still says BOXES=A and its
    // proposal is AB while the file already holds the other program's text.
    Click(kSecondBox);
    WriteFile(ConfigFile, c.fileNow);
    // The answer is queued first because the box opens and closes inside Write(0).
    driver_.AnswerBox(c.answer);
    BeginSaveReport();
    const WriteOutcome outcome = Write(0);

    std::vector<std::string> asked;
    for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(box.style & MB_YESNO, MB_YESNO);
        asked.push_back(box.text);
    }
    if (c.question[0] == '\0') {
        EXPECT_TRUE(asked.empty());
    } else {
        // Comparing whole vectors also checks that the user was asked exactly once.
        EXPECT_EQ(asked, std::vector<std::string>{c.question});
    }
    // MBID_NO alone does not mean declined: OtherStatementEdited queues it too, but nothing is
    // asked and AB is written.
    const bool declined = c.question[0] != '\0' && c.answer == MBID_NO;
    EXPECT_EQ(outcome, declined ? WriteOutcome::Declined : WriteOutcome::Written);
    EXPECT_EQ(ReadFile(ConfigFile), c.fileAfter);
    EXPECT_TRUE(SaveFailures().empty());
}

// The user's value is AB throughout and the loaded one is A. Z in the file matches neither, so it
// is asked about; AB in the file equals the proposal, so the outcome is Written without a box.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramTest,
    ::testing::Values(
        OtherProgramCase{"ChangedValueKeptOnNo", "BOXES=Z\r\nCHOICE=YES\r\n", MBID_NO,
                         "CONFIG.SYS was changed by another program since Tollvane read it: "
                         "BOXES= now reads Z. Write AB over it?",
                         "BOXES=Z\r\nCHOICE=YES\r\n"},
        OtherProgramCase{"ChangedValueOverwrittenOnYes", "BOXES=Z\r\nCHOICE=YES\r\n", MBID_YES,
                         "CONFIG.SYS was changed by another program since Tollvane read it: "
                         "BOXES= now reads Z. Write AB over it?",
                         "BOXES=AB\r\nCHOICE=YES\r\n"},
        OtherProgramCase{"StatementGone", "CHOICE=YES\r\n", MBID_NO,
                         "CONFIG.SYS was changed by another program since Tollvane read it: "
                         "BOXES= is no longer there. Write AB?",
                         "CHOICE=YES\r\n"},
        // Another program's edit of a statement the user did not change is no question.
        OtherProgramCase{"OtherStatementEdited", "rem start\r\nBOXES=A\r\nCHOICE=NO\r\n", MBID_NO,
                         "", "rem start\r\nBOXES=AB\r\nCHOICE=NO\r\n"},
        // The other program wrote what the user wants: nothing of it is lost.
        OtherProgramCase{"SameValueAsTheUsers", "BOXES=AB\r\n", MBID_NO, "", "BOXES=AB\r\n"}),
    [](const ::testing::TestParamInfo<OtherProgramCase>& test) { return test.param.name; });

// A writer between the look at the file and the change's lock is caught under the lock: the
// user is asked about what it wrote, and nothing is written before the answer.
TEST_F(PageControlsTest, AWriterBetweenTheLookAndTheLockIsAskedAbout) {
    Click(kSecondBox);
    driver_.AnswerBox(MBID_YES);
    BeginSaveReport();
    int changes = 0;
    ResultText result;
    const WriteOutcome outcome = WriteStatement(
        page_, 0,
        [&] {
            // Only the first run plays the other writer. Doing it again would put Q back after the
            // user had agreed to overwrite it.
            if (++changes == 1) {
                WriteFile(ConfigFile, "BOXES=Q\r\n");
            }
            return WriteSetting(ConfigFile, ConfigTemp, "BOXES=", "AB");
        },
        result);
    EXPECT_EQ(outcome, WriteOutcome::Written);
    // The first run meets Q where A was loaded and leads to the question; the second, after Yes,
    // writes AB.
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(display_.MessageBoxes().size(), 1U);
    EXPECT_EQ(display_.MessageBoxes()[0].text,
              "CONFIG.SYS was changed by another program since Tollvane read it: BOXES= now "
              "reads Q. Write AB over it?");
    // The other lines are missing because the simulated writer replaced the whole file with its
    // one line.
    EXPECT_EQ(ReadFile(ConfigFile), "BOXES=AB\r\n");
}

TEST_F(PageControlsTest, AFailedWriteIsNotedForTheSaveAndItsPage) {
    Click(kSecondBox);
    BeginSaveReport();
    ResultText result;
    // The change touches no file and just returns an error text, which makes the outcome Failed
    // and is handed back through result.
    EXPECT_EQ(WriteStatement(
                  page_, 0, [] { return ResultText("Error writing entry to file."); }, result),
              WriteOutcome::Failed);
    EXPECT_EQ(result, "Error writing entry to file.");
    ASSERT_EQ(SaveFailures().size(), 1U);
    EXPECT_EQ(SaveFailures()[0].fileName, "CONFIG.SYS");
    EXPECT_TRUE(KeepsUnsavedInput(page_));
    EXPECT_EQ(ChangedStatements(page_), Statement(0)) << "the typed change stays unsaved";
    // This ends the page's hold on its input but leaves the list of failures as it is.
    EndSaveRefresh();
    EXPECT_FALSE(KeepsUnsavedInput(page_)) << "a later Refresh reloads the page";
    EXPECT_EQ(SaveFailures().size(), 1U) << "the status line still tells the failure";
}

// A file that cannot be read is no other program's removal: nothing is asked, the write fails
// and the page keeps what the user typed.
TEST_F(PageControlsTest, AFileThatCannotBeReadIsAFailureNotAQuestion) {
    Click(kSecondBox);
    // The whole file is gone, unlike the StatementGone case, where a readable file lacks the line
    // and the user is asked.
    ASSERT_EQ(std::remove(ConfigFile.c_str()), 0);
    BeginSaveReport();
    EXPECT_EQ(Write(0), WriteOutcome::Failed);
    EXPECT_TRUE(display_.MessageBoxes().empty());
    EXPECT_TRUE(KeepsUnsavedInput(page_));
    // The failed write must not leave a new file behind that holds just this statement.
    EXPECT_FALSE(Exists(ConfigFile));
}

TEST_F(PageControlsTest, PendingChangesListWhatASaveWouldWriteWithoutWriting) {
    Click(kSecondBox);
    Click(kNo);
    const HWND pages[] = {page_};
    // The entries come in the order of the statement rows, so BOXES= is first and CHOICE= second.
    const std::vector<PendingChange> pending = PendingChanges(pages);
    ASSERT_EQ(pending.size(), 2U);
    EXPECT_EQ(pending[0].fileName, "CONFIG.SYS");
    EXPECT_EQ(pending[0].oldLine, "BOXES=A");
    EXPECT_EQ(pending[0].newLine, "BOXES=AB");
    EXPECT_EQ(pending[1].oldLine, "CHOICE=YES");
    EXPECT_EQ(pending[1].newLine, "") << "removed";
    EXPECT_EQ(ReadFile(ConfigFile), "rem start\r\nBOXES=A\r\nCHOICE=YES\r\n");
    EXPECT_TRUE(display_.MessageBoxes().empty());

    // A choice that keeps the statement as the file has it is nothing to write.
    Click(kThird);
    // CHOICE= still has a control that differs from the load, but with kThird chosen ProposeChoice
    // returns the default Proposal, so BOXES= alone remains.
    EXPECT_EQ(PendingChanges(pages).size(), 1U);
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// A command's key is named without the blank that ends it.
TEST(OtherProgramQuestion, NamesACommandWithoutItsBlank) {
    // The key carries a trailing blank where a setting has its equals sign. No proposal function
    // is needed, as the proposal is passed to OtherProgramQuestion directly.
    const StatementRow path = {&AutoexecFile, "AUTOEXEC.BAT", StatementForm::Setting, "PATH ",
                               nullptr};
    EXPECT_EQ(OtherProgramQuestion(path, std::string("C:\\DOS"), {Proposal::Write, "C:\\OS2;"}),
              "AUTOEXEC.BAT was changed by another program since Tollvane read it: PATH now "
              "reads C:\\DOS. Write C:\\OS2; over it?");
    // With no current value the question has nothing to quote and drops the words "over it". The
    // proposed value keeps its own semicolon, which is why one stands before the question mark.
    EXPECT_EQ(OtherProgramQuestion(path, std::nullopt, {Proposal::Write, "C:\\OS2;"}),
              "AUTOEXEC.BAT was changed by another program since Tollvane read it: PATH is no "
              "longer there. Write C:\\OS2;?");
    EXPECT_EQ(OtherProgramQuestion(path, std::string("C:\\DOS"), {Proposal::Remove, {}}),
              "AUTOEXEC.BAT was changed by another program since Tollvane read it: PATH now "
              "reads C:\\DOS. Remove it?");
}

}  // namespace
}  // namespace frame_test
