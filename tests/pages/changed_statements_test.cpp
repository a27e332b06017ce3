// Which statements a page's Save writes: only those whose controls the user changed since the
// page was loaded. A page left as it was loaded, or put back as it was (typed back, clicked
// back, Optimize then Undo), writes nothing and asks nothing, even over files whose absent and
// odd statements would fail the page's checks; a changed control writes each statement it
// feeds once, and no other.

#include <string>
#include <vector>

#include "engine/file_seam.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/page_controls.h"
#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

using tollvane::engine::IoStep;
using tollvane::engine::ScopedSeamFailure;
using tollvane::engine::SeamCallCount;

struct PageCase {
    const char* name;
    PFNWP procedure;
    ULONG dialogTemplate;
    bool optimizes;
};

const PageCase kPages[] = {
    {"Shell", wpShellPage, 5, false},
    {"Startup", wpStartupPage, 3, true},
    {"Tasking", wpTaskingPage, 8, true},
    {"Paths", wpPathSettingsPage, 6, false},
    {"System", wpSystemPage, 7, true},
    {"SwapFile", wpSwapFilePage, 4, true},
    {"FatCache", wpFATSettingsPage, 2, true},
    {"HpfsCache", wpHPFSSettingsPage, 10, true},
    {"DosSettings", wpDOSSettingsPage, 9, true},
};

// Files unlike the sample: small letters, a tab before a statement, line feeds only, and many
// statements absent. Written back from the controls, several would be refused or questioned:
// no desktop shell (Unable to find), no LIBPATH= (cannot be blank), a swap directory that does
// not exist, no FILES= (too low), the folders not started (the Startup folders question).
const std::string kConfig =
    "ifs=c:\\os2\\hpfs.ifs /cache:64\n"
    "set path=c:\\os2;c:\\os2\\system\n"
    "\tbuffers=90\n"
    "priority_disk_io=no\n"
    "set comspec=c:\\nosuch\\cmd.exe\n"
    "diskcache=1024,lw\n"
    "swappath=c:\\nosuch\\dir 512\n"
    "set autostart=programs,tasklist\n"
    "rem set deldir=c:\\delete,512;\n"
    "timeslice=32,248\n";
const std::string kAutoexec = "@echo off\npath c:\\os2;c:\\os2\\mdos\n";

class ChangedStatementsTest : public ConfigPageTest {
  protected:
    void SetUp() override {
        ConfigPageTest::SetUp();
        AutoexecFile = Path("AUTOEXEC.BAT");
        AutoexecTemp = Path("~AUTOEXE.TMP");
        WriteFile(AutoexecFile, kAutoexec);
    }

    // Saves the page and expects that nothing was shown and both files kept every byte.
    void ExpectSaveWritesNothing(HWND page) {
        Command(page, CMD_SAVE);
        EXPECT_EQ(Boxes(page), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(ConfigFile), kConfig);
        EXPECT_EQ(ReadFile(AutoexecFile), kAutoexec);
    }
};

class UntouchedPageTest : public ChangedStatementsTest,
                          public ::testing::WithParamInterface<PageCase> {};

TEST_P(UntouchedPageTest, SavesNothingAndAsksNothing) {
    const HWND page = LoadPage(GetParam().procedure, GetParam().dialogTemplate, kConfig);
    ASSERT_NE(page, NULLHANDLE);
    ExpectSaveWritesNothing(page);
}

INSTANTIATE_TEST_SUITE_P(Pages, UntouchedPageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& test) {
                             return test.param.name;
                         });

// Optimize proposes values on every page that has it; Undo gives back exactly what the Load
// showed.
TEST_F(ChangedStatementsTest, OptimizeThenUndoSavesNothing) {
    for (const PageCase& c : kPages) {
        if (!c.optimizes) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const HWND page = LoadPage(c.procedure, c.dialogTemplate, kConfig);
        ASSERT_NE(page, NULLHANDLE);
        display_.ClearRecords();
        Command(page, CMD_OPTIMIZE_PAGE);
        ASSERT_NE(ChangedStatements(page), 0u) << "Optimize proposes something on these files";
        Command(page, CMD_PAGE_UNDO);
        ExpectSaveWritesNothing(page);
        WinDestroyWindow(page);
    }
}

// A control changed and put back exactly as the Load showed it is no change.
TEST_F(ChangedStatementsTest, AControlPutBackAsItWasIsNoChange) {
    struct Case {
        const char* name;
        PFNWP procedure;
        ULONG dialogTemplate;
        void (*act)(HWND page);
    };
    const std::vector<Case> cases = {
        {"System buffers typed back", wpSystemPage, 7,
         [](HWND page) {
             Type(page, 3, "90 ");
             Type(page, 3, "90");
         }},
        {"DOS Ctrl+Break clicked twice", wpDOSSettingsPage, 9,
         [](HWND page) {
             ClickCheckBox(page, 12);
             ClickCheckBox(page, 12);
         }},
        {"Paths element added and removed", wpPathSettingsPage, 6,
         [](HWND page) {
             InsertItem(page, 3, 0, "C:\\EXTRA");
             SelectItem(page, 3, 0);
             Command(page, 982);  // "-"
         }},
        {"HPFS Enabled off and on again", wpHPFSSettingsPage, 10,
         [](HWND page) {
             ClickCheckBox(page, 4);
             ClickCheckBox(page, 4);
         }},
        {"Startup folders on and off again", wpStartupPage, 3,
         [](HWND page) {
             ClickCheckBox(page, 5);
             ClickCheckBox(page, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND page = LoadPage(c.procedure, c.dialogTemplate, kConfig);
        ASSERT_NE(page, NULLHANDLE);
        display_.ClearRecords();
        c.act(page);
        ExpectSaveWritesNothing(page);
        WinDestroyWindow(page);
    }
}

// A changed control writes each statement that it feeds, each once, and leaves every other
// line as it was: Enabled of the HPFS page feeds both of its lines, two Startup boxes feed the
// one SET AUTOSTART= statement.
TEST_F(ChangedStatementsTest, AChangedControlWritesTheStatementsItFeedsOnce) {
    const std::string restart = "set restartobjects=yes\n";
    const std::string ifs = "ifs=c:\\os2\\hpfs.ifs /cache:64\n";
    const std::string run = "run=c:\\os2\\CACHE.EXE /lazy:on /maxage:5000\n";
    const std::string config = "set autostart=programs,folders\n" + restart + ifs + run;
    struct Case {
        const char* name;
        PFNWP procedure;
        ULONG dialogTemplate;
        void (*act)(HWND page);
        std::string file;
        int writes;
    };
    const std::vector<Case> cases = {
        {"two Startup boxes", wpStartupPage, 3,
         [](HWND page) {
             ClickCheckBox(page, 4);  // Task list
             ClickCheckBox(page, 6);  // Connections
         },
         "SET AUTOSTART=PROGRAMS,TASKLIST,FOLDERS,CONNECTIONS\n" + restart + ifs + run, 1},
        {"HPFS cache size", wpHPFSSettingsPage, 10, [](HWND page) { Type(page, 5, "128"); },
         "set autostart=programs,folders\n" + restart + "IFS=C:\\OS2\\HPFS.IFS /CACHE:128\n" + run,
         1},
        {"HPFS Enabled off", wpHPFSSettingsPage, 10, [](HWND page) { ClickCheckBox(page, 4); },
         "set autostart=programs,folders\n" + restart, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND page = LoadPage(c.procedure, c.dialogTemplate, config);
        ASSERT_NE(page, NULLHANDLE);
        display_.ClearRecords();
        c.act(page);
        {
            ScopedSeamFailure counting(IoStep::CreateNew, 1000000);
            Command(page, CMD_SAVE);
            EXPECT_EQ(SeamCallCount(IoStep::CreateNew), c.writes);
        }
        EXPECT_EQ(Boxes(page), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
        WinDestroyWindow(page);
    }
}

}  // namespace
}  // namespace frame_test
