// A Save writes what the user changed and nothing else, on files written as real systems write
// them: statements in small letters, indented, absent, SET with two blanks, LF line ends, a
// last line without a line end, a Ctrl-Z tail. A Save that changes nothing leaves every byte
// and asks nothing; one changed field changes exactly its line, with that line's line end; a
// value given to an absent statement adds exactly one line, with the file's line end.

#include <string>
#include <vector>

#include "app/program_run.h"
#include "kit/command_ids.h"
#include "kit/page_windows.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

struct RealFiles {
    const char* name;
    std::string config;
    std::string autoexec;
    std::string configWithBuffers40;  // after the System page's Buffers field became 40
    std::string configWithMaxWait5;   // after the absent MAXWAIT= was given 5
};

const std::string kCrLfConfig =
    "ifs=c:\\os2\\hpfs.ifs /cache:2048 /crecl:4 /autocheck:c\r\n"
    "  LIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL\r\n"
    "SET  PATH=C:\\OS2;C:\\OS2\\SYSTEM\r\n"
    "\tset dpath=c:\\os2\r\n"
    "set comspec=c:\\os2\\cmd.exe\r\n"
    "buffers=32\r\n"
    "diskcache=1024,lw\r\n"
    "swappath=c:\\os2\\system 2048 2048\r\n"
    "protshell=c:\\os2\\pmshell.exe\r\n"
    "rem a remark\r\n"
    "\x1a"
    "left after the end\r\n";

const std::string kLfConfig =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:512 /CRECL:4\n"
    "buffers=32\n"
    "SET\tPATH=C:\\OS2;C:\\OS2\\SYSTEM;\n"
    "set restartobjects=startupfoldersonly\n"
    "priority=absolute\n"
    "threads=256\n"
    "DEVICE=C:\\OS2\\BOOT\\TESTCFG.SYS";

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const RealFiles kCases[] = {
    {"CrLfSmallLettersIndentedCtrlZ", kCrLfConfig,
     "@echo off\r\nprompt $p$g\r\npath c:\\os2;c:\\os2\\mdos\r\n",
     Replaced(kCrLfConfig, "buffers=32\r\n", "BUFFERS=40\r\n"),
     Replaced(kCrLfConfig, "\x1a", "MAXWAIT=5\r\n\x1a")},
    {"LineFeedsNoEndAtTheEnd", kLfConfig, "prompt $p$g\npath=c:\\os2",
     Replaced(kLfConfig, "buffers=32\n", "BUFFERS=40\n"), kLfConfig + "\nMAXWAIT=5\n"},
    {"EmptyFiles", "", "", "BUFFERS=40\r\n", "MAXWAIT=5\r\n"},
};

class QuietSaveTest : public FrameTest, public ::testing::WithParamInterface<RealFiles> {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        WriteFile(Path("bin/TOLV.HLP"), "help library\n");
        WriteFile(Path("CONFIG.SYS"), GetParam().config);
        WriteFile(Path("AUTOEXEC.BAT"), GetParam().autoexec);
    }

    // Runs the program on the two files: `act` on the main window, then Save, then the window
    // is closed (a comments dialog, if one comes, is cancelled).
    void SaveAfter(const std::function<void()>& act) {
        driver_.Then([act](HWND main) {
            act();
            EXPECT_TRUE(tollvane::UserClick(Control(main, CMD_SAVE)));
            tollvane::UserClose(main);
        });
        driver_.Then([](HWND dialog) { tollvane::UserPressEscape(dialog); });
        EXPECT_EQ(TollvaneMain({Path("bin/tollvane"), Path("CONFIG.SYS"), Path("AUTOEXEC.BAT")}),
                  0);
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            boxes.push_back(box.title + " | " + box.text);
        }
        return boxes;
    }

    bool CommentsDialogShown() const {
        for (const ULONG shown : driver_.ModalTemplates()) {
            if (shown == 15) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(QuietSaveTest, ASaveOfNothingChangedLeavesEveryByteAndAsksNothing) {
    SaveAfter([] {});
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(CommentsDialogShown()) << "a Save that changed no file offers no comment";
    EXPECT_EQ(ReadFile(Path("CONFIG.SYS")), GetParam().config);
    EXPECT_EQ(ReadFile(Path("AUTOEXEC.BAT")), GetParam().autoexec);
}

TEST_P(QuietSaveTest, OneChangedFieldChangesExactlyItsLine) {
    WriteFile(Path("bin/TOLV.INI"), "[TOLV]\nEnable Comments=0\n");
    SaveAfter([] { tollvane::UserTypeText(WinWindowFromID(PageWindows[PageSystem], 3), "40"); });
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Path("CONFIG.SYS")), GetParam().configWithBuffers40);
    EXPECT_EQ(ReadFile(Path("AUTOEXEC.BAT")), GetParam().autoexec);
}

TEST_P(QuietSaveTest, AValueForAnAbsentStatementAddsOneLineWithTheFilesLineEnd) {
    WriteFile(Path("bin/TOLV.INI"), "[TOLV]\nEnable Comments=0\n");
    SaveAfter([] { tollvane::UserTypeText(WinWindowFromID(PageWindows[PageTasking], 3), "5"); });
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Path("CONFIG.SYS")), GetParam().configWithMaxWait5);
    EXPECT_EQ(ReadFile(Path("AUTOEXEC.BAT")), GetParam().autoexec);
}

INSTANTIATE_TEST_SUITE_P(Files, QuietSaveTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RealFiles>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace frame_test
