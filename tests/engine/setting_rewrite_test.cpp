// Replacing, appending, removing and prepending statements, and the text copy of a file.

#include <cstdlib>

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Checks the functions that change a settings file, and the plain copy, byte for byte. Table cases
// write a text to CONFIG.SYS, run one change through a temporary file and compare the outcome; an
// empty result string means success, any other text is the error. A change that alters nothing
// must not create the temporary file, while a real one leaves it behind with the new text. The
// single tests after the table cover absent files, a temporary file that is the file itself, reuse
// of old files, changes in series and OS/2 paths.
enum class Change { Write, Delete, Prepend, Copy };

struct RewriteCase {
    const char* name;
    Change change;
    std::string file;
    // For Prepend this is the front part of the new line and is not searched for: "REM " with the
    // value "new" gives "REM new". Copy ignores it.
    std::string key;
    // Used by Write and Prepend only; Delete and Copy rows leave it empty.
    std::string value;
    // The text of CONFIG.SYS afterwards, or of CONFIG.SAV for Copy. Except for Copy, a row where
    // it equals the starting text also demands that no temporary file appears.
    std::string expected;
};

class RewriteTest : public EngineFixture, public ::testing::WithParamInterface<RewriteCase> {
  protected:
    // Gives back the called function's own result, so the test sees its error text when a change
    // fails. Both names lie in the fixture's folder, where the test can list them afterwards.
    ResultText Run(const RewriteCase& c) {
        std::string file = Path("CONFIG.SYS");
        std::string temp = Path("~CONFIG.TMP");
        // Copy leaves the switch and returns below it, so each path ends in a return without a
        // default case, and a compiler can still warn about an enumerator that is not handled.
        switch (c.change) {
            case Change::Write:
                return WriteSetting(file, temp, c.key, c.value);
            case Change::Delete:
                return DeleteSetting(file, temp, c.key);
            case Change::Prepend:
                return PrependLine(file, temp, c.key, c.value);
            case Change::Copy:
                break;
        }
        return CopyTextFile(file, Path("CONFIG.SAV"));
    }
};

TEST_P(RewriteTest, GivesTheNewText) {
    const RewriteCase& c = GetParam();
    Put("CONFIG.SYS", c.file);
    // Stops here on an error, since the comparisons below mean something only after a change that
    // succeeded.
    ASSERT_EQ(Run(c), "");
    if (c.change == Change::Copy) {
        EXPECT_EQ(Get("CONFIG.SAV"), c.expected);
        // The source of a copy must come through untouched.
        EXPECT_EQ(Get("CONFIG.SYS"), c.file);
    } else {
        EXPECT_EQ(Get("CONFIG.SYS"), c.expected);
        // Taken by rows such as DeleteAbsentKeepsText, where "C=" matches neither "A=1" nor "B=2".
        // Comparing the text alone would not show a needless rewrite with the same bytes; the list
        // of names does.
        if (c.expected == c.file) {
            // The file holds the new text already: nothing was written, not even the
            // temporary file.
            EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS"}));
        } else {
            // The temporary file stays with the text last written to it.
            EXPECT_EQ(Get("~CONFIG.TMP"), c.expected);
            // The exact set also catches a stray file under some other name.
            EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
        }
    }
}

const std::string kLong400 = std::string(400, 'r');
// Used as a value or as a whole line, so the statements built from it are longer than 5000: 5008
// characters after "LIBPATH=", 5009 after "SET PATH=".
const std::string kLong5000 = std::string(5000, 'd');

// AppendGoesBeforeCtrlZ joins several rules. "RMSIZE=640" lies after the Ctrl-Z and so is no
// match, which makes the write an append. "DEVICE=X.SYS" has no line end and first gets "\r\n",
// taken from the line above it; then comes "RMSIZE=512\r\n", then the Ctrl-Z with its old tail. A
// replaced line, by contrast, keeps the ending it had, even none.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteTest,
    ::testing::Values(
        RewriteCase{"WriteReplacesInPlace", Change::Write, "A=1\r\nBUFFERS=30\r\nB=2\r\n",
                    "BUFFERS=", "50", "A=1\r\nBUFFERS=50\r\nB=2\r\n"},
        RewriteCase{"WriteReplacesEveryMatch", Change::Write, "FILES=20\r\nA=1\r\nfiles=30\r\n",
                    "FILES=", "40", "FILES=40\r\nA=1\r\nFILES=40\r\n"},
        RewriteCase{"WriteGivesTheCallersCase", Change::Write, "set deldir=c:\\del\r\n",
                    "SET DELDIR=", "C:\\DELETE", "SET DELDIR=C:\\DELETE\r\n"},
        RewriteCase{"WriteAppendsWhenAbsent", Change::Write, "A=1\r\n", "FILES=", "20",
                    "A=1\r\nFILES=20\r\n"},
        RewriteCase{"WriteOnEmptyFile", Change::Write, "", "FILES=", "20", "FILES=20\r\n"},
        // A line whose value is the value already ("doskey") stays as it is.
        RewriteCase{"WriteEmptyValueGivesKeyAlone", Change::Write,
                    "DOSKEY /INSERT\r\nLOADHIGH DOSKEY\r\ndoskey\r\n", "DOSKEY", "",
                    "DOSKEY\r\nLOADHIGH DOSKEY\r\ndoskey\r\n"},
        RewriteCase{"WriteLeavesRemarksReplacesIndented", Change::Write,
                    "REM FILES=10\r\n  FILES=15\r\n", "FILES=", "20",
                    "REM FILES=10\r\nFILES=20\r\n"},
        // A last line without a line end is written back without one ...
        RewriteCase{"UnchangedLastLineKeepsNoLineEnd", Change::Write, "FILES=20\r\nA=1",
                    "FILES=", "40", "FILES=40\r\nA=1"},
        // ... and gets one when a statement is appended after it.
        RewriteCase{"AppendAfterLastLineWithoutLineEnd", Change::Write, "A=1", "FILES=", "40",
                    "A=1\r\nFILES=40\r\n"},
        RewriteCase{"ReplacedLastLineKeepsNoLineEnd", Change::Write, "A=1\r\nFILES=20",
                    "FILES=", "40", "A=1\r\nFILES=40"},
        RewriteCase{"LineFeedsStay", Change::Write, "A=1\nB=2\n", "B=", "3", "A=1\nB=3\n"},
        // The Ctrl-Z and every byte after it stay, after the last line; an appended statement
        // goes before them. Lookups and matches see nothing after the Ctrl-Z.
        RewriteCase{"CtrlZAndAfterKept", Change::Write,
                    "A=1\r\n\x1a"
                    "A=2\r\n\x01\xff",
                    "A=", "5",
                    "A=5\r\n\x1a"
                    "A=2\r\n\x01\xff"},
        RewriteCase{"AppendGoesBeforeCtrlZ", Change::Write,
                    "A=1\r\nDEVICE=X.SYS\x1a"
                    "RMSIZE=640\r\n",
                    "RMSIZE=", "512",
                    "A=1\r\nDEVICE=X.SYS\r\nRMSIZE=512\r\n\x1a"
                    "RMSIZE=640\r\n"},
        RewriteCase{"DeleteKeepsCtrlZ", Change::Delete, "A=1\r\nB=2\x1a", "B=", "", "A=1\r\n\x1a"},
        // A lone carriage return is a byte of its line, on every line that is not replaced.
        RewriteCase{"LoneCarriageReturnsKept", Change::Delete, "A=1\r\nREM a\rb\r\nB\r=2\r\n",
                    "A=", "", "REM a\rb\r\nB\r=2\r\n"},
        RewriteCase{"CarriageReturnOnlyFileStaysOneLine", Change::Write, "FILES=20\rBUFFERS=30\r",
                    "SET X=", "1", "FILES=20\rBUFFERS=30\r\nSET X=1\r\n"},
        // Long lines pass whole, as one line; a long statement is replaced or removed whole.
        RewriteCase{"Line400CopiedWhole", Change::Write, kLong400 + "\r\nFILES=20\r\n",
                    "FILES=", "40", kLong400 + "\r\nFILES=40\r\n"},
        RewriteCase{"LongStatementReplacedWhole", Change::Write,
                    "LIBPATH=" + kLong5000 + "\r\nA=1\r\n", "LIBPATH=", ".;C:\\OS2\\DLL",
                    "LIBPATH=.;C:\\OS2\\DLL\r\nA=1\r\n"},
        RewriteCase{"LongValueWrittenWhole", Change::Write, "LIBPATH=.\r\n", "LIBPATH=", kLong5000,
                    "LIBPATH=" + kLong5000 + "\r\n"},
        RewriteCase{"LongValueAppendedWhole", Change::Write, "A=1\r\n", "SET PATH=", kLong400,
                    "A=1\r\nSET PATH=" + kLong400 + "\r\n"},
        RewriteCase{"KeyInsideLongLineIsNoStatement", Change::Write,
                    "REM " + std::string(251, 'x') + "FILES=9\r\n", "FILES=", "20",
                    "REM " + std::string(251, 'x') + "FILES=9\r\nFILES=20\r\n"},
        RewriteCase{"DeleteRemovesEveryMatch", Change::Delete,
                    "SET DELDIR=C:\\D\r\nA=1\r\nset deldir=D:\\D\r\n", "SET DELDIR=", "",
                    "A=1\r\n"},
        RewriteCase{"DeleteKeepsRemark", Change::Delete, "REM SET DELDIR=C:\\D\r\n",
                    "SET DELDIR=", "", "REM SET DELDIR=C:\\D\r\n"},
        RewriteCase{"DeleteAbsentKeepsText", Change::Delete, "A=1\nB=2", "C=", "", "A=1\nB=2"},
        RewriteCase{"DeleteOnEmptyFile", Change::Delete, "", "A=", "", ""},
        RewriteCase{"DeleteLongStatementWhole", Change::Delete,
                    "SET PATH=" + kLong5000 + "\r\nA=1\r\n", "SET PATH=", "", "A=1\r\n"},
        RewriteCase{"DeleteLastLineWithoutLineEnd", Change::Delete, "A=1\r\nB=2", "B=", "",
                    "A=1\r\n"},
        RewriteCase{"PrependPutsLineFirst", Change::Prepend, "REM old\r\nA=1", "REM ", "new",
                    "REM new\r\nREM old\r\nA=1"},
        RewriteCase{"PrependEmptyKey", Change::Prepend, "A=1\r\n", "", "REM hello",
                    "REM hello\r\nA=1\r\n"},
        RewriteCase{"PrependOnEmptyFile", Change::Prepend, "", "REM ", "x", "REM x\r\n"},
        RewriteCase{"CopyKeepsEveryByte", Change::Copy,
                    "A=1\nB\r=2\r\n" + kLong5000 +
                        "\r\nlast\x1a"
                        "kept",
                    "", "", "A=1\nB\r=2\r\n" + kLong5000 + "\r\nlast\x1akept"},
        RewriteCase{"CopyEmptyFile", Change::Copy, "", "", "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

class RewriteFileTest : public EngineFixture {};

// The error texts differ by function: DeleteSetting names the step that failed, the other three
// answer with a bare "Error". The empty list at the end shows that neither the temporary file nor
// the copy was created before the source was opened.
TEST_F(RewriteFileTest, MissingFileCreatesNothing) {
    std::string file = Path("CONFIG.SYS");
    std::string temp = Path("~CONFIG.TMP");
    EXPECT_EQ(WriteSetting(file, temp, "A=", "1"), "Error");
    EXPECT_EQ(PrependLine(file, temp, "A=", "1"), "Error");
    EXPECT_EQ(DeleteSetting(file, temp, "A="), "Error opening file for reading.");
    EXPECT_EQ(CopyTextFile(file, Path("CONFIG.SAV")), "Error");
    EXPECT_TRUE(Names().empty());
}

TEST_F(RewriteFileTest, CopyIntoMissingDirectory) {
    Put("CONFIG.SYS", "A=1\r\n");
    // The source is readable here, so the error is about the destination; the absent folder is not
    // created for it.
    EXPECT_EQ(CopyTextFile(Path("CONFIG.SYS"), Path("nowhere/CONFIG.SAV")),
              "Error opening temp file for writing.");
}

// A temporary file or copy that names the file itself would empty it before it is written.
TEST_F(RewriteFileTest, FileIsNeverItsOwnTemporaryFile) {
    // Holds "FILES=20" so that the write of "40" and the delete both have something to change. A
    // write of the value already there would succeed without touching the temporary file and would
    // test nothing.
    const std::string text = "FILES=20\r\nBUFFERS=30\r\n";
    Put("CONFIG.SYS", text);
    // The link's target is relative and resolves in the link's own folder. Its name differs from
    // the file's, so comparing the two path strings would not notice that both lead to one file.
    std::filesystem::create_symlink("CONFIG.SYS", Path("alias"));
    std::string file = Path("CONFIG.SYS");
    EXPECT_EQ(WriteSetting(file, file, "FILES=", "40"), "Error");
    EXPECT_EQ(DeleteSetting(file, Path("alias"), "FILES="), "Error opening temp file for writing.");
    EXPECT_EQ(WriteCacheRun(file, file, "CACHE.EXE"), "Error");
    EXPECT_EQ(CopyTextFile(file, Path("alias")), "Error opening temp file for writing.");
    // One check after all four calls is enough, as any of them emptying the file would show here.
    EXPECT_EQ(Get("CONFIG.SYS"), text);
}

TEST_F(RewriteFileTest, CopyEmptiesAnExistingDestination) {
    Put("CONFIG.SYS", "A=1\r\n");
    // Longer than the 5 bytes that replace it, so old bytes left behind the new text would show.
    Put("CONFIG.SAV", "an older and much longer backup\r\n");
    ASSERT_EQ(CopyTextFile(Path("CONFIG.SYS"), Path("CONFIG.SAV")), "");
    EXPECT_EQ(Get("CONFIG.SAV"), "A=1\r\n");
}

TEST_F(RewriteFileTest, TempIsEmptiedAndRefilled) {
    Put("CONFIG.SYS", "A=1\r\n");
    // Stands for what an earlier change left behind: 1000 bytes, of which none may remain after
    // the 5 new ones.
    Put("~CONFIG.TMP", std::string(1000, 'z'));
    ASSERT_EQ(WriteSetting(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), "A=", "2"), "");
    EXPECT_EQ(Get("~CONFIG.TMP"), "A=2\r\n");
}

// Each change reads the file afresh: a series of changes through one temporary file builds up.
TEST_F(RewriteFileTest, ChangesFollowOneAnother) {
    Put("CONFIG.SYS", "BUFFERS=30\r\n");
    std::string file = Path("CONFIG.SYS");
    std::string temp = Path("~CONFIG.TMP");
    // The text grows step by step: "BUFFERS=50", then "FILES=20" appended below it, then "REM
    // saved" on top, then the BUFFERS line removed. A step that worked from the old temporary file
    // or from an earlier text would lose one of these.
    ASSERT_EQ(WriteSetting(file, temp, "BUFFERS=", "50"), "");
    ASSERT_EQ(WriteSetting(file, temp, "FILES=", "20"), "");
    ASSERT_EQ(PrependLine(file, temp, "REM ", "saved"), "");
    ASSERT_EQ(DeleteSetting(file, temp, "BUFFERS="), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "REM saved\r\nFILES=20\r\n");
    EXPECT_EQ(QuerySetting(file, "FILES="), "20");
}

// OS/2 paths reach the files through the drive table; a drive that it does not map is a drive
// that is not present.
TEST_F(RewriteFileTest, Os2PathsThroughTheDriveTable) {
    std::string prefix = Path("prefix");
    // The folder must exist before the link "d:" can be made in it; that link is what maps drive D
    // to drive_d.
    std::filesystem::create_directories(prefix + "/dosdevices");
    std::filesystem::create_directories(Path("drive_d/os2"));
    std::filesystem::create_directory_symlink(Path("drive_d"), prefix + "/dosdevices/d:");
    Put("drive_d/os2/CONFIG.SYS", "files=20\r\n");
    const char* saved = std::getenv("TOLLVANE_PREFIX");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. From here on
    // the pointer serves only to tell an unset variable from an empty one.
    std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("TOLLVANE_PREFIX", prefix.c_str(), 1);

    // The case of "OS2" and "config.sys" differs from the names on disk, so this passes only if
    // names are found without regard to case. The next line does the same with a small drive
    // letter and forward slashes.
    EXPECT_EQ(WriteSetting("D:\\OS2\\config.sys", "D:\\~CONFIG.TMP", "FILES=", "40"), "");
    EXPECT_EQ(QuerySetting("d:/os2/CONFIG.SYS", "FILES="), "40");
    EXPECT_EQ(Get("drive_d/os2/CONFIG.SYS"), "FILES=40\r\n");
    EXPECT_EQ(Get("drive_d/~CONFIG.TMP"), "FILES=40\r\n");
    EXPECT_EQ(QuerySetting("Q:\\CONFIG.SYS", "FILES="), "");
    EXPECT_EQ(DeleteSetting("Q:\\CONFIG.SYS", "Q:\\~CONFIG.TMP", "FILES="),
              "Error opening file for reading.");
    // Only the temporary file's drive is unmapped here. The write fails and the file must still
    // hold "40" from the first change, not "50".
    EXPECT_EQ(WriteSetting("D:\\OS2\\CONFIG.SYS", "Q:\\~CONFIG.TMP", "FILES=", "50"), "Error");
    EXPECT_EQ(Get("drive_d/os2/CONFIG.SYS"), "FILES=40\r\n");

    // The environment belongs to the whole process, so later tests would see the changed prefix.
    // The checks above are EXPECT and not ASSERT, so a failed one does not skip this step.
    if (saved != nullptr) {
        ::setenv("TOLLVANE_PREFIX", savedValue.c_str(), 1);
    } else {
        ::unsetenv("TOLLVANE_PREFIX");
    }
}

}  // namespace
