// The HPFS file-system line and the cache program line.

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Each table case puts a CONFIG.SYS in place, makes the one engine call that its Op selects, and
// compares either the returned text or the file's new bytes. Lookups must leave the file as it
// was, while changes must return an empty string and agree with what the temporary file holds
// afterwards. Two tests after the table go further: one feeds what each lookup returns into the
// matching write, and the other makes the calls on a file that does not exist.
enum class Op { QueryIfs, WriteIfs, PrependIfs, DeleteIfs, QueryRun, WriteRun, DeleteRun };

struct HpfsCase {
    const char* name;
    Op op;
    std::string file;
    // Only the write and prepend operations pass this on; lookups and deletions ignore it, so
    // their cases leave it empty.
    std::string value;
    std::string expected;  // the value returned by a lookup, else the file's new text
};

class HpfsTest : public EngineFixture, public ::testing::WithParamInterface<HpfsCase> {};

TEST_P(HpfsTest, FindsAndChangesTheNamedLine) {
    const HpfsCase& c = GetParam();
    Put("CONFIG.SYS", c.file);
    std::string file = Path("CONFIG.SYS");
    std::string temp = Path("~CONFIG.TMP");
    ResultText result;
    // Lookup cases return from inside the switch because the checks after it take the expected
    // text as file content, whereas for a lookup it is the returned value.
    switch (c.op) {
        case Op::QueryIfs:
            EXPECT_EQ(QueryIfsHpfs(file), c.expected);
            EXPECT_EQ(Get("CONFIG.SYS"), c.file);
            return;
        case Op::QueryRun:
            EXPECT_EQ(QueryCacheRun(file), c.expected);
            EXPECT_EQ(Get("CONFIG.SYS"), c.file);
            return;
        case Op::WriteIfs:
            result = WriteIfsHpfs(file, temp, c.value);
            break;
        case Op::PrependIfs:
            result = PrependIfsHpfs(file, temp, c.value);
            break;
        case Op::DeleteIfs:
            result = DeleteIfsHpfs(file, temp);
            break;
        case Op::WriteRun:
            result = WriteCacheRun(file, temp, c.value);
            break;
        case Op::DeleteRun:
            result = DeleteCacheRun(file, temp);
            break;
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(Get("CONFIG.SYS"), c.expected);
    // A change that leaves the text as it is writes nothing, not even the temporary file.
    EXPECT_EQ(Exists("~CONFIG.TMP") ? Get("~CONFIG.TMP") : c.file, c.expected);
    // After a real change the temporary file stays behind with the new text, so its presence shows
    // that something was written. A case whose expected text equals its input, such as
    // WriteIfsEmptyFile, must leave none.
    EXPECT_EQ(Exists("~CONFIG.TMP"), c.expected != c.file);
}

// The second and fourth lines match: the fourth has the name only in its directory, which is
// enough. The first lacks the name, and the third has it but begins with REM instead of the key. A
// lookup therefore answers with the second line, and a write or deletion touches both matches.
const std::string kIfsFile =
    "ifs=c:\\os2\\cdfs.ifs /q\r\n"
    "IFS=C:\\OS2\\hpfs.ifs /cache:512 /autocheck:c\r\n"
    "REM IFS=C:\\OS2\\HPFS.IFS\r\n"
    "Ifs=d:\\hpfs\\x.ifs\r\n";
// Lookup and write accept the first and last lines, whatever their case, and the lookup answers
// with the first. Deletion takes only the last, because the first spells the program in small
// letters.
const std::string kRunFile =
    "run=c:\\os2\\cache.exe /lazy:on\r\n"
    "RUN=C:\\OS2\\OTHER.EXE\r\n"
    "REM RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n"
    "RUN=C:\\OS2\\CACHE.EXE /MAXAGE:5000\r\n";
// Holds neither name, so the cases that write it also show that a value is stored without having
// to name the driver or program.
const std::string kLong = std::string(300, 'p');

// The two writes differ when nothing matches: the IFS one leaves the file alone, while the RUN one
// appends a line, first ending an unfinished last line. Prepending adds its line even when a
// matching one exists. Case names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpfsTest,
    ::testing::Values(
        HpfsCase{"QueryIfsInCapitals", Op::QueryIfs, kIfsFile, "",
                 "C:\\OS2\\HPFS.IFS /CACHE:512 /AUTOCHECK:C"},
        HpfsCase{"QueryIfsKeepsLeadingBlanks", Op::QueryIfs, "IFS=  C:\\OS2\\HPFS.IFS", "",
                 "  C:\\OS2\\HPFS.IFS"},
        HpfsCase{"QueryIfsNameAnywhere", Op::QueryIfs, "IFS=X.IFS /FS:hpfs\r\n", "",
                 "X.IFS /FS:HPFS"},
        HpfsCase{"QueryIfsNone", Op::QueryIfs, "IFS=C:\\CDFS.IFS\r\nREM IFS=HPFS\r\n", "", ""},
        HpfsCase{"QueryIfsEmptyFile", Op::QueryIfs, "", "", ""},
        HpfsCase{"QueryIfsLongLineWhole", Op::QueryIfs, "IFS=HPFS.IFS " + kLong, "",
                 "HPFS.IFS " + std::string(300, 'P')},
        // Lines that are not replaced come back exactly as they were, letters included.
        HpfsCase{"WriteIfsReplacesAllAndKeepsTheOthers", Op::WriteIfs, kIfsFile,
                 "C:\\OS2\\hpfs.ifs /CACHE:1024",
                 "ifs=c:\\os2\\cdfs.ifs /q\r\n"
                 "IFS=C:\\OS2\\hpfs.ifs /CACHE:1024\r\n"
                 "REM IFS=C:\\OS2\\HPFS.IFS\r\n"
                 "IFS=C:\\OS2\\hpfs.ifs /CACHE:1024\r\n"},
        HpfsCase{"WriteIfsWithoutHpfsAddsNothing", Op::WriteIfs, "ifs=cdfs.ifs\r\nA=1", "X",
                 "ifs=cdfs.ifs\r\nA=1"},
        HpfsCase{"WriteIfsEmptyFile", Op::WriteIfs, "", "X", ""},
        HpfsCase{"WriteIfsLongValueWhole", Op::WriteIfs, "IFS=HPFS.IFS\r\n", kLong,
                 "IFS=" + kLong + "\r\n"},
        HpfsCase{"PrependIfsFirstLineOnly", Op::PrependIfs, "ifs=hpfs.ifs\r\nA=1",
                 "C:\\OS2\\HPFS.IFS /CACHE:64",
                 "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nifs=hpfs.ifs\r\nA=1"},
        HpfsCase{"PrependIfsEmptyFile", Op::PrependIfs, "", "HPFS.IFS", "IFS=HPFS.IFS\r\n"},
        HpfsCase{"DeleteIfsRemovesAllAndKeepsTheRest", Op::DeleteIfs, kIfsFile, "",
                 "ifs=c:\\os2\\cdfs.ifs /q\r\nREM IFS=C:\\OS2\\HPFS.IFS\r\n"},
        HpfsCase{"DeleteIfsEmptyFile", Op::DeleteIfs, "", "", ""},
        HpfsCase{"QueryRunFirstInCapitals", Op::QueryRun, kRunFile, "",
                 "C:\\OS2\\CACHE.EXE /LAZY:ON"},
        HpfsCase{"QueryRunNameAloneFound", Op::QueryRun, "RUN=C:\\OS2\\CACHE.EXE", "",
                 "C:\\OS2\\CACHE.EXE"},
        HpfsCase{"QueryRunEmptyFile", Op::QueryRun, "", "", ""},
        HpfsCase{"WriteRunReplacesAll", Op::WriteRun, kRunFile, "C:\\OS2\\CACHE.EXE /LAZY:OFF",
                 "RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n"
                 "RUN=C:\\OS2\\OTHER.EXE\r\n"
                 "REM RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n"
                 "RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n"},
        // A line naming the program with nothing after it is not replaced: a second is added.
        HpfsCase{"WriteRunNameAloneAppends", Op::WriteRun, "run=c:\\os2\\cache.exe",
                 "C:\\OS2\\CACHE.EXE /LAZY:ON",
                 "run=c:\\os2\\cache.exe\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n"},
        HpfsCase{"WriteRunEmptyFile", Op::WriteRun, "", "CACHE.EXE", "RUN=CACHE.EXE\r\n"},
        HpfsCase{"WriteRunAppendsLongValueWhole", Op::WriteRun, "A=1\r\n", kLong,
                 "A=1\r\nRUN=" + kLong + "\r\n"},
        // Removal needs the name in capitals in the line as it stands, and capitalises nothing.
        HpfsCase{"DeleteRunExactCapitals", Op::DeleteRun, kRunFile, "",
                 "run=c:\\os2\\cache.exe /lazy:on\r\n"
                 "RUN=C:\\OS2\\OTHER.EXE\r\n"
                 "REM RUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n"},
        HpfsCase{"DeleteRunKeyAnyCase", Op::DeleteRun, "run=C:\\OS2\\CACHE.EXE\r\nrun=x.exe\r\n",
                 "", "run=x.exe\r\n"},
        HpfsCase{"DeleteRunEmptyFile", Op::DeleteRun, "", "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Kept apart from the parameterised fixture, since TEST_F cannot run on a class that expects a
// parameter.
class HpfsFileTest : public EngineFixture {};

// The HPFS page's Save without changes makes both writes: every line they do not replace,
// other programs' options and Unix-style paths included, stays exactly as it was.
TEST_F(HpfsFileTest, SaveWithoutChangesKeepsEveryOtherLine) {
    // These lines begin with the same keys but name other programs. Their small letters, quotes
    // and forward slashes would show any capitalising that spilled over from the lookups.
    const std::string others =
        "IFS=C:\\ecs\\boot\\ntfs.ifs\r\n"
        "RUN=C:\\PROGRAMS\\RSJCD\\CDWFSD.EXE -p \"C:/var/temp\" -c20000 -b2048\r\n"
        "run=c:\\tcpip\\bin\\inetd.exe\r\n";
    // Both matching lines are already in capitals, because lookups return capitals and a
    // mixed-case line would come back changed. The cache line also needs its option: with nothing
    // after the program name, the write would add a second line.
    Put("CONFIG.SYS",
        "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048\r\n" + others + "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n");
    std::string file = Path("CONFIG.SYS");
    std::string temp = Path("~CONFIG.TMP");
    // The lookup yields the text after the key, here C:\OS2\HPFS.IFS /CACHE:2048, and the write
    // puts IFS= in front again, giving the same line.
    ASSERT_EQ(WriteIfsHpfs(file, temp, QueryIfsHpfs(file)), "");
    ASSERT_EQ(WriteCacheRun(file, temp, QueryCacheRun(file)), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048\r\n" + others +
                                     "RUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n");
}

// The word Error arrives in the same string that otherwise carries a value, so callers must tell
// it apart from an empty answer, which means that no line matched.
TEST_F(HpfsFileTest, LookupOfUnreadableFileSaysError) {
    EXPECT_EQ(QueryIfsHpfs(Path("absent")), "Error");
    EXPECT_EQ(QueryCacheRun(Path("absent")), "Error");
    EXPECT_EQ(WriteIfsHpfs(Path("absent"), Path("temp"), "X"), "Error");
    EXPECT_EQ(DeleteCacheRun(Path("absent"), Path("temp")), "Error");
    // The failed changes must create neither the absent file nor a temporary one.
    EXPECT_TRUE(Names().empty());
}

}  // namespace
