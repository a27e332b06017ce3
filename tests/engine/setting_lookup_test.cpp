// Reading a statement's value from a file.

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Checks what QuerySetting and QuerySettingTail answer for a given file text, mostly through a
// table of cases. A case's bytes go into CONFIG.SYS, one of the two lookups is asked for a key,
// and the answer is compared exactly, blanks included. The first gives what follows the key, the
// second what follows the first blank of the matching line. Both give an empty string when no line
// matches, so that result looks the same as an empty value.
enum class Lookup { Value, Tail };

struct LookupCase {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    Lookup lookup;
    std::string file;
    // Matched as a prefix, so the "=" has to be part of the key where the statement has one: "SET"
    // alone on "SET  X=1" gives "  X=1".
    std::string key;
    std::string expected;
};

class LookupTest : public EngineFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, FindsTheFirstLineThatBeginsWithTheKey) {
    const LookupCase& c = GetParam();
    Put("CONFIG.SYS", c.file);
    std::string path = Path("CONFIG.SYS");
    // The choice matters when the key itself holds a blank: for "LOADHIGH DOSKEY" on "LOADHIGH
    // DOSKEY /INSERT" the tail is "DOSKEY /INSERT", as it starts at the first blank and not at the
    // key's end.
    std::string result =
        c.lookup == Lookup::Value ? QuerySetting(path, c.key) : QuerySettingTail(path, c.key);
    EXPECT_EQ(result, c.expected);
}

// "LIBPATH=" (8) in front and "X" (1) behind make a line of 300 characters; the X at the end shows
// whether the last one was lost.
const std::string kLong300 = std::string(291, 'L');
// With "SET PATH=" (9) in front, the line has 5000 characters.
const std::string kLong5000 = std::string(4991, 'P');

// The first match ends a setting lookup even when its value is empty: "FILES=" before "FILES=40"
// gives "". The tail lookup instead passes over a matching line that has no blank, so
// "PATH=C:\DOS" does not hide the "PATH C:\OS2\MDOS" below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(
        LookupCase{"KeyWithoutRegardToCase", Lookup::Value,
                   "BUFFERS=30\r\nset comspec=c:\\os2\\cmd.exe\r\n",
                   "SET COMSPEC=", "c:\\os2\\cmd.exe"},
        LookupCase{"FirstOfTwo", Lookup::Value, "FILES=20\r\nFILES=40\r\n", "FILES=", "20"},
        // The statement starts after the blanks in front of it, and "SET" and its blanks read as
        // "SET" and one blank, in the line and in the key.
        LookupCase{"LeadingBlanksSkipped", Lookup::Value, " \tFILES=20\r\n", "FILES=", "20"},
        LookupCase{"SetBlanksFolded", Lookup::Value, "SET \t PROMPT= $p\r\n", "SET PROMPT=", " $p"},
        LookupCase{"KeyWithSetBlanks", Lookup::Value, "SET PROMPT=$p\r\n", " set  prompt=", "$p"},
        LookupCase{"SetWithoutBlankIsNoMatch", Lookup::Value, "SETPROMPT=$p\r\n",
                   "SET PROMPT=", ""},
        LookupCase{"KeyEndingInSetKeepsTheBlanks", Lookup::Value, "SET  X=1\r\n", "SET", "  X=1"},
        LookupCase{"RemarkIsNoMatch", Lookup::Value, "REM FILES=20\r\n", "FILES=", ""},
        LookupCase{"KeyAloneGivesEmpty", Lookup::Value, "FILES=\r\nFILES=40\r\n", "FILES=", ""},
        LookupCase{"LineShorterThanKey", Lookup::Value, "FILES\r\n", "FILES=", ""},
        LookupCase{"BlanksAfterKeyKept", Lookup::Value, "SET PROMPT=  $p$g \r\n",
                   "SET PROMPT=", "  $p$g "},
        LookupCase{"LastLineWithoutLineEnd", Lookup::Value, "A=1\r\nFILES=20", "FILES=", "20"},
        LookupCase{"LineFeedsOnly", Lookup::Value, "A=1\nFILES=20\n", "FILES=", "20"},
        // Only a carriage return before the line feed (or at the very end) ends a line.
        LookupCase{"LoneCarriageReturnIsPartOfTheLine", Lookup::Value, "FILES=2\r0\r\n",
                   "FILES=", "2\r0"},
        LookupCase{"CarriageReturnOnlyLineEndsAreNoLineEnds", Lookup::Value,
                   "BUFFERS=30\rFILES=20\r", "FILES=", ""},
        LookupCase{"LastCarriageReturnEndsTheLine", Lookup::Value, "A=1\r\nFILES=20\r",
                   "FILES=", "20"},
        LookupCase{"NothingAfterCtrlZ", Lookup::Value,
                   "A=1\r\n\x1a"
                   "FILES=20\r\n",
                   "FILES=", ""},
        // Values are the whole rest of the line, however long.
        LookupCase{"Line300Whole", Lookup::Value, "LIBPATH=" + kLong300 + "X\r\n",
                   "LIBPATH=", kLong300 + "X"},
        LookupCase{"Line5000Whole", Lookup::Value, "SET PATH=" + kLong5000 + "\r\n",
                   "SET PATH=", kLong5000},
        // Only the start of a line is a statement, also in a very long line.
        LookupCase{"KeyInsideLongLineIsNoMatch", Lookup::Value,
                   "REM " + std::string(251, 'r') + "FILES=99\r\nFILES=20\r\n", "FILES=", "20"},
        LookupCase{"KeyInsideLineIsNoMatch", Lookup::Value, "REM FILES=99 FILES=98\r\n",
                   "FILES=", ""},
        LookupCase{"TailAfterFirstBlank", Lookup::Tail, "PATH C:\\DOS;C:\\OS2\r\n", "PATH",
                   "C:\\DOS;C:\\OS2"},
        LookupCase{"TailSkipsLineWithoutBlank", Lookup::Tail,
                   "PATH=C:\\DOS\r\nPATH C:\\OS2\\MDOS\r\n", "PATH", "C:\\OS2\\MDOS"},
        LookupCase{"TailKeepsFurtherBlanks", Lookup::Tail, "PATH  C:\\DOS\r\n", "PATH", " C:\\DOS"},
        LookupCase{"TailStartsInsideKey", Lookup::Tail, "LOADHIGH DOSKEY /INSERT\r\n",
                   "LOADHIGH DOSKEY", "DOSKEY /INSERT"},
        LookupCase{"TailLongLineWhole", Lookup::Tail, "PATH " + kLong5000 + "\r\n", "PATH",
                   kLong5000},
        LookupCase{"TailNoLine", Lookup::Tail, "PROMPT $p$g\r\n", "PATH", ""},
        LookupCase{"TailOfIndentedStatement", Lookup::Tail, "  PATH C:\\DOS\r\n", "PATH",
                   "C:\\DOS"},
        LookupCase{"TailAfterSetBlanks", Lookup::Tail, "SET\t\tX=1\r\n", "SET", "X=1"}),
    [](const auto& test) { return std::string(test.param.name); });

class LookupFileTest : public EngineFixture {};

// The last path lacks its folder as well as the file. The lookups report no error, so a caller
// cannot tell an absent file from an absent statement.
TEST_F(LookupFileTest, MissingFileOrUnmappedDriveGivesEmpty) {
    EXPECT_EQ(QuerySetting(Path("absent"), "FILES="), "");
    EXPECT_EQ(QuerySettingTail(Path("absent"), "PATH"), "");
    EXPECT_EQ(QuerySetting(Path("absent/CONFIG.SYS"), "FILES="), "");
}

}  // namespace
