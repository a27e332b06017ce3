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
using tollvane::engine::SeamCallCount;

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

    static void Save(HWND page) {
        WinSendMsg(page, WM_COMMAND, MPFROMSHORT(CMD_SAVE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }

    // How many times a change opens a file for reading, counted on a scratch copy, so that a
    // test can make the engine fail inside the statement it chooses.
    int OpenReadsOf(ResultText (*change)(const std::string& file, const std::string& temp)) {
        const std::string scratch = Path("SCRATCH.SYS");
        WriteFile(scratch, config_);
        ScopedSeamFailure counting(IoStep::OpenRead, 1000000);
        change(scratch, Path("~SCRATCH.TMP"));
        return SeamCallCount(IoStep::OpenRead);
    }
    int OpenReadsPerWrite() {
        return OpenReadsOf([](const std::string& file, const std::string& temp) {
            return WriteSetting(file, temp, "FILES=", "20");
        });
    }
    int OpenReadsPerDelete() {
        return OpenReadsOf([](const std::string& file, const std::string& temp) {
            return DeleteSetting(file, temp, "FILES=");
        });
    }

    // The message WriteSetting gives when its first opening for reading fails.
    std::string FailedReadMessage() {
        const std::string scratch = Path("SCRATCH.SYS");
        WriteFile(scratch, config_);
        ScopedSeamFailure failing(IoStep::OpenRead, 1);
        return WriteSetting(scratch, Path("~SCRATCH.TMP"), "FILES=", "20");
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
    const HWND page = LoadPage(wpShellPage, 5);
    ASSERT_NE(page, NULLHANDLE);
    const std::string message = FailedReadMessage();
    ASSERT_FALSE(message.empty());
    WinSetDlgItemText(page, 4, Path("CMD.EXE") + " ");  // no such file: asks, answered Yes
    driver_.AnswerBox(MBID_OK);                         // the failure of the first statement
    driver_.AnswerBox(MBID_YES);                        // the question about the second

    {
        ScopedSeamFailure failing(IoStep::OpenRead, 1);
        Save(page);
    }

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
    const std::string message = FailedReadMessage();
    WinSetDlgItemText(page, 3, "5");
    WinSetDlgItemText(page, 7, "default");
    WinSetDlgItemText(page, 5, "256");
    WinSendDlgItemMsg(page, 4, BM_SETCHECK, MPFROMSHORT(1), MPVOID);

    struct Case {
        const char* name;
        int failingOpenRead;
        std::string file;
    };
    // MAXWAIT= fails first: nothing is written. THREADS= fails after MAXWAIT= was written and
    // TIMESLICE= removed: those stay so, and PRIORITY= is not touched.
    const std::vector<Case> cases = {
        {"MAXWAIT", 1, config_},
        {"THREADS", OpenReadsPerWrite() + OpenReadsPerDelete() + 1,
         "MAXWAIT=5\r\nTHREADS=128\r\nPRIORITY=ABSOLUTE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(ConfigFile, config_);
        display_.ClearRecords();
        {
            ScopedSeamFailure failing(IoStep::OpenRead, c.failingOpenRead);
            Save(page);
        }
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{message});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

TEST_F(PageWriteFailureTest, PathsNamesThePathItselfAndShowsTheEngineMessageForTheOthers) {
    config_ = "SET PATH=C:\\OS2;\r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\OS2;\r\n";
    const HWND page = LoadPage(wpPathSettingsPage, 6);
    ASSERT_NE(page, NULLHANDLE);
    const std::string message = FailedReadMessage();
    // Two elements that a written statement would lose: so a line that stays as it was shows
    // that it was not written.
    const std::string extra = "C:\\EXTRA";
    for (ULONG list : {3u, 4u, 5u}) {
        WinSendDlgItemMsg(page, list, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(&extra));
    }

    struct Case {
        const char* name;
        int failedStatement;  // 0 for the first
        std::string box;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"PATH", 0, "Error writing the PATH settings to CONFIG.SYS file.", config_},
        {"LIBPATH", 1, message,
         "SET PATH=C:\\EXTRA;C:\\OS2;\r\nLIBPATH=.;C:\\OS2\\DLL;\r\nSET DPATH=C:\\OS2;\r\n"},
        {"DPATH", 2, message,
         "SET PATH=C:\\EXTRA;C:\\OS2;\r\nLIBPATH=C:\\EXTRA;.;C:\\OS2\\DLL;\r\n"
         "SET DPATH=C:\\OS2;\r\n"},
    };
    const int perWrite = OpenReadsPerWrite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(ConfigFile, config_);
        display_.ClearRecords();
        {
            ScopedSeamFailure failing(IoStep::OpenRead, c.failedStatement * perWrite + 1);
            Save(page);
        }
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{c.box});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

}  // namespace
}  // namespace frame_test
