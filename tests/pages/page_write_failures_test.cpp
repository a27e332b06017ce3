// What the Shell, Task Settings and Paths pages report when CONFIG.SYS cannot be rewritten, and
// which of their statements they still write. The engine is made to fail through its I/O seam.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "pages/pages.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using tollvane::engine::IoStep;
using tollvane::engine::ScopedSeamFailure;

class PageWriteFailureTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
        WriteFile(Path("CMD.EXE"), "");
    }

    HWND LoadPage(PFNWP procedure, ULONG dialogTemplate) {
        WriteFile(ConfigFile, config_);
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, dialogTemplate,
                          nullptr);
    }

    // The page reads the file again, as after a Save's Refresh.
    void Reload(HWND page) {
        WriteFile(ConfigFile, config_);
        WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    }

    // Saves with the `nth` statement written failing: each change that alters the file creates
    // the file's new text once, before it touches anything.
    static void SaveFailingAtWrite(HWND page, int nth) {
        ScopedSeamFailure failing(IoStep::CreateNew, nth);
        WinSendMsg(page, WM_COMMAND, MPFROMSHORT(CMD_SAVE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }

    // The message WriteSetting gives when it cannot create the file's new text.
    std::string FailedWriteMessage() {
        const std::string scratch = Path("SCRATCH.SYS");
        WriteFile(scratch, "FILES=20\r\n");
        ScopedSeamFailure failing(IoStep::CreateNew, 1);
        return WriteSetting(scratch, Path("~SCRATCH.TMP"), "FILES=", "30");
    }

    // The error boxes shown, by their texts; every box of these pages' failures is an error
    // box owned by the page.
    std::vector<std::string> ErrorBoxes(HWND page) const {
        std::vector<std::string> texts;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            if (box.title == "Error") {
                EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
                EXPECT_EQ(box.owner, page);
                texts.push_back(box.text);
            }
        }
        return texts;
    }

    std::string config_;
};

TEST_F(PageWriteFailureTest, ShellShowsTheEngineMessageAndGoesOnWithTheSecondStatement) {
    config_ = "SET RUNWORKPLACE=" + Path("CMD.EXE") + "\r\nSET COMSPEC=" + Path("CMD.EXE") + "\r\n";
    WriteFile(Path("PMSHELL.EXE"), "");
    const HWND page = LoadPage(wpShellPage, 5);
    ASSERT_NE(page, NULLHANDLE);
    const std::string message = FailedWriteMessage();
    ASSERT_FALSE(message.empty());
    WinSetDlgItemText(page, 3, Path("PMSHELL.EXE"));    // a program that exists: no question
    WinSetDlgItemText(page, 4, Path("CMD.EXE") + " ");  // no such file: asks, answered Yes
    driver_.AnswerBox(MBID_OK);                         // the failure of the first statement
    driver_.AnswerBox(MBID_YES);                        // the question about the second

    SaveFailingAtWrite(page, 1);

    // The first statement's failure is shown, and the second statement is still asked about
    // and written.
    EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{message});
    ASSERT_EQ(display_.MessageBoxes().size(), 2u);
    EXPECT_EQ(display_.MessageBoxes()[1].text,
              "Unable to find " + Path("CMD.EXE") + " ! Continue??");
    EXPECT_EQ(ReadFile(ConfigFile), "SET RUNWORKPLACE=" + Path("CMD.EXE") +
                                        "\r\nSET COMSPEC=" + Path("CMD.EXE") + " \r\n");
}

TEST_F(PageWriteFailureTest, TaskingStopsAtTheFirstFailedStatement) {
    config_ = "MAXWAIT=2\r\nTIMESLICE=32,248\r\nTHREADS=128\r\nPRIORITY=ABSOLUTE\r\n";
    const HWND page = LoadPage(wpTaskingPage, 8);
    ASSERT_NE(page, NULLHANDLE);
    const std::string message = FailedWriteMessage();

    struct Case {
        const char* name;
        int failedWrite;
        std::string file;
    };
    // MAXWAIT= fails first: nothing is written. THREADS= fails after MAXWAIT= was written and
    // TIMESLICE= removed: those stay so, and PRIORITY= is not touched.
    const std::vector<Case> cases = {
        {"MAXWAIT", 1, config_},
        {"THREADS", 3, "MAXWAIT=5\r\nTHREADS=128\r\nPRIORITY=ABSOLUTE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(page);
        display_.ClearRecords();
        WinSetDlgItemText(page, 3, "5");
        WinSetDlgItemText(page, 7, "default");
        WinSetDlgItemText(page, 5, "256");
        WinSendDlgItemMsg(page, 6, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
        WinSendDlgItemMsg(page, 4, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
        SaveFailingAtWrite(page, c.failedWrite);
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{message});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

TEST_F(PageWriteFailureTest, PathsNamesThePathItselfAndShowsTheEngineMessageForTheOthers) {
    config_ = "SET PATH=C:\\OS2;\r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\OS2;\r\n";
    const HWND page = LoadPage(wpPathSettingsPage, 6);
    ASSERT_NE(page, NULLHANDLE);
    const std::string message = FailedWriteMessage();

    struct Case {
        const char* name;
        int failedWrite;
        std::string box;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"PATH", 1, "Error writing the PATH settings to CONFIG.SYS file.", config_},
        {"LIBPATH", 2, message,
         "SET PATH=C:\\EXTRA;C:\\OS2;\r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\OS2;\r\n"},
        {"DPATH", 3, message,
         "SET PATH=C:\\EXTRA;C:\\OS2;\r\nLIBPATH=C:\\EXTRA;.;C:\\OS2\\DLL;\r\n"
         "SET DPATH=C:\\OS2;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(page);
        display_.ClearRecords();
        // An element put in front of every list: a line that stays as it was shows that it was
        // not written.
        const std::string extra = "C:\\EXTRA";
        for (ULONG list : {3u, 4u, 5u}) {
            WinSendDlgItemMsg(page, list, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(&extra));
        }
        SaveFailingAtWrite(page, c.failedWrite);
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{c.box});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

}  // namespace
}  // namespace frame_test
