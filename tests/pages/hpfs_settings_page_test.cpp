// The HPFS Cache page on its own, over a CONFIG.SYS in the test's directory: what the HPFS IFS=
// line and the cache program's RUN= line show, what Save writes from the controls, the record
// size check, the Enabled box, and the messages when the file cannot be rewritten.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

// Drives the HPFS page procedure as a user would: put text in CONFIG.SYS, let the page read it on
// WM_INITDLG, type or click in the controls, send CMD_SAVE, then compare the whole file byte for
// byte. The control ids below have to agree with the dialog template that LoadPage names.
// ConfigFile is the state that tests and page share, so a test may rewrite, redirect or remove the
// file between two messages to the same page. Message boxes are recorded in display_, and the
// loops that expect a certain box clear those records before each case.
constexpr ULONG kLazyWrite = 3;
constexpr ULONG kEnabled = 4;
constexpr ULONG kCacheSize = 5;
constexpr ULONG kAutocheck = 7;
constexpr ULONG kRecordSize = 8;
constexpr ULONG kIfsProgram = 9;
constexpr ULONG kMaxAge = 10;
constexpr ULONG kDiskIdle = 11;
constexpr ULONG kBufferIdle = 12;
constexpr ULONG kCacheProgram = 13;

// These go grey as soon as a file without an HPFS line is loaded.
const std::vector<ULONG> kIfsControls = {kIfsProgram, kCacheSize, kRecordSize, kAutocheck,
                                         kLazyWrite};
// These stay enabled after such a load and go grey only when the Enabled box is clicked off, so
// the two groups are checked separately.
const std::vector<ULONG> kRunFields = {kMaxAge, kDiskIdle, kBufferIdle, kCacheProgram};

// Neighbours with the same keywords as the lines under test. A lookup or rewrite that matched on
// IFS= or RUN= alone, without the program name, would hit them and change the expected files.
const std::string kOtherIfs = "IFS=C:\\OS2\\CDFS.IFS /Q\r\n";
const std::string kOtherRun = "RUN=C:\\OS2\\EPWDDR3.EXE\r\n";

class HpfsSettingsPageTest : public ConfigPageTest {
  protected:
    // Hides the base class's LoadPage and fixes the page procedure and template 10. The check is
    // EXPECT_NE because the ASSERT macros return without a value and cannot be used in a function
    // that returns a window.
    HWND LoadPage(const std::string& config) {
        const HWND page = ConfigPageTest::LoadPage(wpHPFSSettingsPage, 10, config);
        EXPECT_NE(page, NULLHANDLE);
        return page;
    }
    // A click toggles, so its effect depends on what was loaded: it switches HPFS on after a file
    // without the HPFS line and off after a file with one.
    static void ClickEnabled(HWND page) { ClickCheckBox(page, kEnabled); }
};

// What the page shows, in the order of the fields.
struct Shown {
    // The case tables fill this struct by position, so a change of order here has to be made in
    // every table row and in ShownOn. Numbers are held as text, which keeps leading zeros such as
    // 00064 visible to the comparison.
    std::string ifsProgram, cacheSize, recordSize, autocheck;
    std::string cacheProgram, maxAge, diskIdle, bufferIdle;
    bool lazyWrite;
};

Shown ShownOn(HWND page) {
    // The length is far above any value in the tables, so a cut value would come from the page and
    // not from this query.
    auto text = [page](ULONG id) { return WinQueryDlgItemText(page, id, 100000); };
    return {text(kIfsProgram),
            text(kCacheSize),
            text(kRecordSize),
            text(kAutocheck),
            text(kCacheProgram),
            text(kMaxAge),
            text(kDiskIdle),
            text(kBufferIdle),
            WinSendDlgItemMsg(page, kLazyWrite, BM_QUERYCHECK, MPVOID, MPVOID) != 0};
}

// Compares field by field, so a failure names the field and the remaining ones are still checked.
void ExpectShown(const Shown& actual, const Shown& expected) {
    EXPECT_EQ(actual.ifsProgram, expected.ifsProgram);
    EXPECT_EQ(actual.cacheSize, expected.cacheSize);
    EXPECT_EQ(actual.recordSize, expected.recordSize);
    EXPECT_EQ(actual.autocheck, expected.autocheck);
    EXPECT_EQ(actual.cacheProgram, expected.cacheProgram);
    EXPECT_EQ(actual.maxAge, expected.maxAge);
    EXPECT_EQ(actual.diskIdle, expected.diskIdle);
    EXPECT_EQ(actual.bufferIdle, expected.bufferIdle);
    EXPECT_EQ(actual.lazyWrite, expected.lazyWrite);
}

TEST_F(HpfsSettingsPageTest, EachFormOfTheTwoLinesShowsItsParameters) {
    // The 24 digits fit no built-in integer type, so this value comes through only if the page
    // treats timings as text.
    const std::string longRun =
        "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:123456789012345678901234 "
        "/DISKIDLE:7 /BUFFERIDLE:8\r\n";
    struct Case {
        std::string name;
        std::string config;
        Shown shown;
    };
    // The values shown for missing timings depend on what is missing. Without a cache line
    // BUFFERIDLE shows 1000; with a cache line that lacks the parameter it shows 500. A parameter
    // that is present but empty, as in "/DISKIDLE: ", shows an empty field and no default. In the
    // same row "/MAXAGE:40,1" gives 40 and "/BUFFERIDLE:9/X" gives 9.
    const std::vector<Case> cases = {
        {"no cache line: the cache program's own values",
         kOtherIfs + "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:4 /AUTOCHECK:CD\r\n",
         {"C:\\OS2\\HPFS.IFS", "2048", "4", "CD", "\\OS2\\CACHE.EXE", "5000", "1000", "1000",
          true}},
        {"lazy writing off, one timing given",
         "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n" + kOtherRun +
             "RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF /MAXAGE:3000\r\n",
         {"C:\\OS2\\HPFS.IFS", "64", "", "", "C:\\OS2\\CACHE.EXE", "3000", "1000", "500", false}},
        {"small letters, shown in capitals",
         "ifs=c:\\os2\\hpfs.ifs /cache:512 /crecl:32 /autocheck:de\r\n"
         "run=c:\\os2\\cache.exe /maxage:7000 /diskidle:2000 /bufferidle:600\r\n",
         {"C:\\OS2\\HPFS.IFS", "512", "32", "DE", "C:\\OS2\\CACHE.EXE", "7000", "2000", "600",
          true}},
        {"a timing ends at its first sign other than a letter or digit",
         "IFS=C:\\OS2\\HPFS.IFS\r\nRUN=C:\\OS2\\CACHE.EXE /MAXAGE:40,1 /DISKIDLE: "
         "/BUFFERIDLE:9/X\r\n",
         {"C:\\OS2\\HPFS.IFS", "", "", "", "C:\\OS2\\CACHE.EXE", "40", "", "9", true}},
        {"nothing is cut",
         "IFS=D:\\VERY\\LONG\\DIRECTORY\\NAMES\\FOR\\THE\\FILE\\SYSTEM\\PROGRAM\\HPFS.IFS "
         "/CACHE:10240 /CRECL:00064 /AUTOCHECK:CDEFGHIJKLMNOPQRSTUVWXYZ\r\n" +
             longRun,
         {"D:\\VERY\\LONG\\DIRECTORY\\NAMES\\FOR\\THE\\FILE\\SYSTEM\\PROGRAM\\HPFS.IFS", "10240",
          "00064", "CDEFGHIJKLMNOPQRSTUVWXYZ", "C:\\OS2\\CACHE.EXE", "123456789012345678901234",
          "7", "8", true}},
    };
    const HWND page = LoadPage("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover text makes a missing parameter count: the page has to clear the field itself,
        // as for the record size in the /CACHE:64 case, or "stale" would still be there.
        for (ULONG id : {kIfsProgram, kCacheSize, kRecordSize, kAutocheck}) {
            Type(page, id, "stale");
        }
        WriteFile(ConfigFile, c.config);
        // Sending WM_INITDLG again makes the existing page read the file anew, so each case is
        // also read over the values of the case before.
        WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
        EXPECT_TRUE(Checked(page, kEnabled));
        ExpectShown(ShownOn(page), c.shown);
    }
}

TEST_F(HpfsSettingsPageTest, WithoutTheHpfsLineOnlyTheIfsControlsAreTakenAway) {
    const HWND page = LoadPage(kOtherIfs + "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:1\r\n");
    EXPECT_FALSE(Checked(page, kEnabled));
    for (ULONG id : kIfsControls) {
        EXPECT_FALSE(Enabled(page, id));
    }
    // The cache line is not read, and its fields stay available.
    for (ULONG id : kRunFields) {
        EXPECT_TRUE(Enabled(page, id));
        EXPECT_EQ(Text(page, id), "");
    }
    // The limit is in place even though the IFS program field is disabled at this point.
    EXPECT_EQ(WinSendDlgItemMsg(page, kIfsProgram, EM_QUERYTEXTLIMIT, MPVOID, MPVOID), 144);
    EXPECT_EQ(WinSendDlgItemMsg(page, kCacheProgram, EM_QUERYTEXTLIMIT, MPVOID, MPVOID), 144);

    // Enabled on and off again: all nine controls follow the box.
    ClickEnabled(page);
    for (ULONG id : kIfsControls) {
        EXPECT_TRUE(Enabled(page, id));
    }
    ClickEnabled(page);
    for (ULONG id : kIfsControls) {
        EXPECT_FALSE(Enabled(page, id));
    }
    // Unlike the load above, switching the box off by hand takes the cache line's fields away as
    // well.
    for (ULONG id : kRunFields) {
        EXPECT_FALSE(Enabled(page, id));
    }
}

TEST_F(HpfsSettingsPageTest, SaveRebuildsBothLinesFromTheControls) {
    // Carries what Save has to treat specially: /X and /readahead:on have no control and move
    // behind the known parameters, and /LAZY:ON has to disappear, because lazy writing is
    // expressed by leaving the parameter out and only its absence is written as /LAZY:OFF.
    const std::string config =
        "IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /CRECL:4 /AUTOCHECK:C /X\r\n" + kOtherIfs + kOtherRun +
        "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:1 /readahead:on /DISKIDLE:2 /BUFFERIDLE:3\r\n";
    struct Case {
        std::string name;
        std::string cacheSize, recordSize, autocheck, maxAge, diskIdle, bufferIdle;
        bool lazyWrite;
        std::string ifsLine, runLine;
    };
    const std::vector<Case> cases = {
        {"every parameter", "2048", "64", "CD", "30000", "15000", "10000", true,
         "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:64 /AUTOCHECK:CD /X",
         "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:30000 /DISKIDLE:15000 /BUFFERIDLE:10000 /READAHEAD:ON"},
        {"empty parameters are left out, empty timings written bare", "", "", "", "", "", "", false,
         "IFS=C:\\OS2\\HPFS.IFS /X",
         "RUN=C:\\OS2\\CACHE.EXE /MAXAGE: /DISKIDLE: /BUFFERIDLE: /LAZY:OFF /READAHEAD:ON"},
        {"a five-digit cache size and the smallest record size go in whole", "10240", "2",
         "CDEFGHIJKLMNOPQRSTUVWXYZ", "5000", "1000", "500", true,
         "IFS=C:\\OS2\\HPFS.IFS /CACHE:10240 /CRECL:2 /AUTOCHECK:CDEFGHIJKLMNOPQRSTUVWXYZ /X",
         "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:5000 /DISKIDLE:1000 /BUFFERIDLE:500 /READAHEAD:ON"},
    };
    const HWND page = LoadPage(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's Save rewrote the file, so each case starts again from the same text.
        Reload(page, config);  // as after a Save's Refresh
        Type(page, kCacheSize, c.cacheSize);
        Type(page, kRecordSize, c.recordSize);
        Type(page, kAutocheck, c.autocheck);
        Type(page, kMaxAge, c.maxAge);
        Type(page, kDiskIdle, c.diskIdle);
        Type(page, kBufferIdle, c.bufferIdle);
        SetChecked(page, kLazyWrite, c.lazyWrite);
        EXPECT_EQ(Command(page, CMD_SAVE), 0);
        // Both lines replaced where they stand, the parameters the page has no field for kept
        // (the lookups give the lines in capitals); the other IFS= and RUN= lines untouched.
        EXPECT_EQ(ReadFile(ConfigFile),
                  c.ifsLine + "\r\n" + kOtherIfs + kOtherRun + c.runLine + "\r\n");
    }
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(HpfsSettingsPageTest, AFileWithoutTheHpfsLineGetsItFirst) {
    const HWND page = LoadPage("");
    // The file changes after the page has read an empty one. Save has to work on the lines that
    // are in the file now, or these two would be lost.
    WriteFile(ConfigFile, kOtherIfs + kOtherRun);
    ClickEnabled(page);
    Type(page, kIfsProgram, "C:\\OS2\\HPFS.IFS");
    Type(page, kCacheProgram, "C:\\OS2\\CACHE.EXE");
    Type(page, kCacheSize, "512");
    Command(page, CMD_SAVE);
    // The new HPFS line goes to the top and the new cache line to the end. /LAZY:OFF appears
    // because the lazy write box was never checked on this page, and the untouched timings are
    // written bare.
    EXPECT_EQ(ReadFile(ConfigFile),
              "IFS=C:\\OS2\\HPFS.IFS /CACHE:512\r\n" + kOtherIfs + kOtherRun +
                  "RUN=C:\\OS2\\CACHE.EXE /MAXAGE: /DISKIDLE: /BUFFERIDLE: /LAZY:OFF\r\n");
}

TEST_F(HpfsSettingsPageTest, FieldChecksStopTheSaveBeforeEitherLineIsWritten) {
    const std::string config =
        "IFS=C:\\OS2\\HPFS.IFS /CACHE:64 /CRECL:4\r\n"
        "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:1 /DISKIDLE:2 /BUFFERIDLE:3\r\n";
    struct Case {
        std::string name;
        ULONG field;
        std::string text;
        std::string message;
        bool focusOnRecord;
    };
    // 1 and 65 lie just outside the accepted range; 2 and 64 are saved in
    // SaveRebuildsBothLinesFromTheControls, as is an empty record size, which leaves /CRECL out.
    const std::vector<Case> cases = {
        {"no IFS program", kIfsProgram, "", "IFS File field cannot be blank.", false},
        {"no cache program", kCacheProgram, "", "Cache file field cannot be blank.", false},
        {"record size 1", kRecordSize, "1", "Record Length must be between 2 and 64.", true},
        {"record size 65", kRecordSize, "65", "Record Length must be between 2 and 64.", true},
        {"record size without digits", kRecordSize, "big",
         "Record Length must be between 2 and 64.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND page = LoadPage(config);
        display_.ClearRecords();
        // A valid change waiting to be saved. If the HPFS line were written before the cache
        // program is checked, /CACHE:999 would show up in the file.
        Type(page, kCacheSize, "999");
        Type(page, c.field, c.text);
        Command(page, CMD_SAVE);
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFile(ConfigFile), config);
        if (c.focusOnRecord) {
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Control(page, kRecordSize));
        }
        WinDestroyWindow(page);
    }
}

TEST_F(HpfsSettingsPageTest, EnabledOffRemovesTheHpfsLineAndTheCacheLineOnly) {
    const std::string hpfs = "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n";
    const std::string cache = "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:1 /DISKIDLE:2 /BUFFERIDLE:3\r\n";
    const std::string remark = "REM RUN=C:\\OS2\\CACHE.EXE\r\n";
    // The HPFS line stands at both ends and both copies have to go, while the REM line stays
    // although it contains the cache program's full RUN= text.
    const HWND page = LoadPage(hpfs + kOtherIfs + remark + kOtherRun + cache + hpfs);
    ClickEnabled(page);
    Command(page, CMD_SAVE);
    EXPECT_EQ(ReadFile(ConfigFile), kOtherIfs + remark + kOtherRun);

    // With no HPFS line in the file there is nothing to switch off: a cache line standing on
    // its own stays.
    const std::string alone = kOtherIfs + cache;
    WriteFile(ConfigFile, alone);
    // The page was not reloaded, so Enabled is still off from the click above.
    Command(page, CMD_SAVE);
    EXPECT_EQ(ReadFile(ConfigFile), alone);
    EXPECT_TRUE(display_.MessageBoxes().empty());
}

TEST_F(HpfsSettingsPageTest, AFailedRewriteShowsWhichLineFailedAndStopsThere) {
    const std::string ifs = "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n";
    const std::string run = "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:1 /DISKIDLE:2 /BUFFERIDLE:3\r\n";
    const std::string config = ifs + run;
    struct Case {
        std::string name;
        bool enabled;  // on: both lines get new values; off: both go
        // Counts the file rewrites of one Save: the IFS line is the first and the RUN line the
        // second. With 2 the IFS change therefore stays in the file, as in /CACHE:128 followed by
        // the old /MAXAGE:1.
        int failedWrite;
        std::string message;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"IFS line written", true, 1, "Error writing the HPFS cache settings to CONFIG.SYS file.",
         config},
        {"RUN line written", true, 2, "Error writing the LazyWrite info to the CONFIG.SYS file.",
         "IFS=C:\\OS2\\HPFS.IFS /CACHE:128\r\n" + run},
        {"IFS line removed", false, 1, "Error deleting the HPFS settings from CONFIG.SYS file.",
         config},
        {"RUN line removed", false, 2,
         "Error deleting the LazyWrite settings from CONFIG.SYS file.", run},
    };
    const HWND page = LoadPage(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also puts the Enabled box back on, so that the click in the next removal case switches
        // it off and not on.
        Reload(page, config);
        display_.ClearRecords();
        if (c.enabled) {
            // Both lines need a real change, so that the Save has a first and a second rewrite to
            // fail.
            Type(page, kCacheSize, "128");
            Type(page, kMaxAge, "7");
        } else {
            ClickEnabled(page);
        }
        SaveFailingAtWrite(page, c.failedWrite);
        EXPECT_EQ(ErrorBoxes(page), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFile(ConfigFile), c.file);
    }
}

// An unreadable file shows no HPFS line, and a Save that changed nothing reports nothing. A file
// that is gone when HPFS is switched off cannot be reached, and the page says so.
TEST_F(HpfsSettingsPageTest, AnUnreadableFileIsNoHpfsLine) {
    // The page is loaded directly here because LoadPage takes the text for a file, and this file
    // must not exist.
    ConfigFile = Path("NOSUCH.SYS");
    const HWND page =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpHPFSSettingsPage, NULLHANDLE, 10, nullptr);
    ASSERT_NE(page, NULLHANDLE);
    EXPECT_FALSE(Checked(page, kEnabled));
    EXPECT_EQ(Text(page, kIfsProgram), "");
    EXPECT_EQ(Text(page, kCacheProgram), "");
    Command(page, CMD_SAVE);
    EXPECT_TRUE(display_.MessageBoxes().empty());
    EXPECT_FALSE(Exists(ConfigFile));

    WriteFile(ConfigFile, "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\n");
    WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    ASSERT_TRUE(Checked(page, kEnabled));
    // The page still shows the HPFS line it read, so the Save below tries to remove a line from a
    // file that has gone. The failed attempt must not create the file either.
    std::filesystem::remove(ConfigFile);
    ClickEnabled(page);
    Command(page, CMD_SAVE);
    EXPECT_EQ(ErrorBoxes(page),
              std::vector<std::string>{"Error deleting the HPFS settings from CONFIG.SYS file."});
    EXPECT_FALSE(Exists(ConfigFile));
}

TEST_F(HpfsSettingsPageTest, OkEndsThePage) {
    const HWND page = LoadPage("");
    // OK answers 1 and destroys the window, whereas CMD_SAVE answers 0 and leaves the page open.
    EXPECT_EQ(Command(page, DID_OK), 1);
    EXPECT_FALSE(WinIsWindow(AnchorBlock, page));
}

}  // namespace
}  // namespace frame_test
