// Statements as the system reads them (after blanks in front, "SET" and several blanks as one)
// and the line ends of a change, on small files of each kind: what a lookup finds, and which
// bytes each change touches.

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

struct StatementFile {
    const char* name;
    std::string text;
    std::string key;
    std::string value;      // what the lookup gives
    std::string replaced;   // the text after writing "NEW" to the key
    std::string appended;   // after writing "1" to "SET TOLLVANE=", which no line holds
    std::string deleted;    // after deleting the key
    std::string prepended;  // after putting "REM top" first
};

class StatementFileTest : public EngineFixture,
                          public ::testing::WithParamInterface<StatementFile> {
  protected:
    std::string File() const { return Path("CONFIG.SYS"); }
    std::string Temp() const { return Path("~CONFIG.TMP"); }
    // The file's text after `change`, run on the fixture's text.
    template <typename Change>
    std::string After(Change change) {
        Put("CONFIG.SYS", GetParam().text);
        EXPECT_EQ(change(), "");
        return Get("CONFIG.SYS");
    }
};

TEST_P(StatementFileTest, LookupAndChangesTouchOnlyTheirLines) {
    const StatementFile& c = GetParam();
    Put("CONFIG.SYS", c.text);
    EXPECT_EQ(QuerySetting(File(), c.key), c.value);
    EXPECT_EQ(FindStatement(File(), StatementForm::Setting, c.key), c.value);

    // Writing the value the statement has writes nothing at all.
    EXPECT_EQ(WriteSetting(File(), Temp(), c.key, c.value), "");
    EXPECT_EQ(Get("CONFIG.SYS"), c.text);
    EXPECT_FALSE(Exists("~CONFIG.TMP"));

    EXPECT_EQ(After([&] { return WriteSetting(File(), Temp(), c.key, "NEW"); }), c.replaced);
    EXPECT_EQ(After([&] { return WriteSetting(File(), Temp(), "SET TOLLVANE=", "1"); }),
              c.appended);
    EXPECT_EQ(After([&] { return DeleteSetting(File(), Temp(), c.key); }), c.deleted);
    EXPECT_EQ(After([&] { return PrependLine(File(), Temp(), "REM ", "top"); }), c.prepended);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StatementFileTest,
    ::testing::Values(
        StatementFile{"SmallLetters", "rem x\r\nfiles=20\r\nbuffers=30\r\n", "FILES=", "20",
                      "rem x\r\nFILES=NEW\r\nbuffers=30\r\n",
                      "rem x\r\nfiles=20\r\nbuffers=30\r\nSET TOLLVANE=1\r\n",
                      "rem x\r\nbuffers=30\r\n", "REM top\r\nrem x\r\nfiles=20\r\nbuffers=30\r\n"},
        StatementFile{"IndentedLineFeeds", "REM\n \t LIBPATH=.;C:\\OS2\\DLL\nFILES=20\n",
                      "LIBPATH=", ".;C:\\OS2\\DLL", "REM\nLIBPATH=NEW\nFILES=20\n",
                      "REM\n \t LIBPATH=.;C:\\OS2\\DLL\nFILES=20\nSET TOLLVANE=1\n",
                      "REM\nFILES=20\n", "REM top\nREM\n \t LIBPATH=.;C:\\OS2\\DLL\nFILES=20\n"},
        // "SET PATHS=" and "SETPATH=" are other statements.
        StatementFile{"SetAndBlanks", "SET PATHS=E:\r\nSET  PATH=C:\\OS2\r\nSETPATH=D:\r\n",
                      "SET PATH=", "C:\\OS2", "SET PATHS=E:\r\nSET PATH=NEW\r\nSETPATH=D:\r\n",
                      "SET PATHS=E:\r\nSET  PATH=C:\\OS2\r\nSETPATH=D:\r\nSET TOLLVANE=1\r\n",
                      "SET PATHS=E:\r\nSETPATH=D:\r\n",
                      "REM top\r\nSET PATHS=E:\r\nSET  PATH=C:\\OS2\r\nSETPATH=D:\r\n"},
        StatementFile{"TabsAroundSet", "\tset\t path=C:\\OS2\nA=1\n", "SET PATH=", "C:\\OS2",
                      "SET PATH=NEW\nA=1\n", "\tset\t path=C:\\OS2\nA=1\nSET TOLLVANE=1\n", "A=1\n",
                      "REM top\n\tset\t path=C:\\OS2\nA=1\n"},
        StatementFile{"NoLineEndAtTheEnd", "A=1\r\nFILES=20", "FILES=", "20", "A=1\r\nFILES=NEW",
                      "A=1\r\nFILES=20\r\nSET TOLLVANE=1\r\n", "A=1\r\n",
                      "REM top\r\nA=1\r\nFILES=20"},
        // A last carriage return ends the last line: a replaced line keeps it, and it becomes the
        // file's line end when a line is added after it.
        StatementFile{"LastLoneCarriageReturn", "A=1\nFILES=20\r", "FILES=", "20",
                      "A=1\nFILES=NEW\r", "A=1\nFILES=20\nSET TOLLVANE=1\n", "A=1\n",
                      "REM top\nA=1\nFILES=20\r"},
        StatementFile{"OnlyCarriageReturns", "FILES=20\rBUFFERS=30\r", "FILES=", "20\rBUFFERS=30",
                      "FILES=NEW\r", "FILES=20\rBUFFERS=30\r\nSET TOLLVANE=1\r\n", "",
                      "REM top\r\nFILES=20\rBUFFERS=30\r"},
        // The file's first line end is the one an added line takes.
        StatementFile{"MixedLineEnds", "A=1\r\nFILES=20\nB=2\n", "FILES=", "20",
                      "A=1\r\nFILES=NEW\nB=2\n", "A=1\r\nFILES=20\nB=2\nSET TOLLVANE=1\r\n",
                      "A=1\r\nB=2\n", "REM top\r\nA=1\r\nFILES=20\nB=2\n"},
        StatementFile{"CtrlZTail",
                      "files=20\nA=1\x1a"
                      "FILES=9\r\n",
                      "FILES=", "20",
                      "FILES=NEW\nA=1\x1a"
                      "FILES=9\r\n",
                      "files=20\nA=1\nSET TOLLVANE=1\n\x1a"
                      "FILES=9\r\n",
                      "A=1\x1a"
                      "FILES=9\r\n",
                      "REM top\nfiles=20\nA=1\x1a"
                      "FILES=9\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

class FindStatementTest : public EngineFixture {};

// Each form answers as its lookup does for a line that holds the statement, and nullopt where
// the lookup would give an empty value for want of a line; FindStatements answers each of
// several statements as FindStatement does, in the order asked.
TEST_F(FindStatementTest, AnswersAsTheLookupOfItsForm) {
    Put("CONFIG.SYS",
        "  ifs=c:\\os2\\hpfs.ifs /cache:64\n"
        "SET  PROMPT=\n"
        "\tRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\n"
        "LOADHIGH DOSKEY /INSERT\n");
    const std::string file = Path("CONFIG.SYS");
    struct Case {
        StatementForm form;
        std::string key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {StatementForm::Setting, "SET PROMPT=", ""},
        {StatementForm::Setting, "BUFFERS=", std::nullopt},
        {StatementForm::Tail, "LOADHIGH DOSKEY", "DOSKEY /INSERT"},
        {StatementForm::Tail, "SET PROMPT=", "PROMPT="},
        {StatementForm::Tail, "PATH", std::nullopt},
        {StatementForm::IfsHpfs, "", "C:\\OS2\\HPFS.IFS /CACHE:64"},
        {StatementForm::CacheRun, "", "C:\\OS2\\CACHE.EXE /LAZY:ON"},
    };
    std::vector<StatementQuery> queries;
    std::vector<std::optional<std::string>> values;
    for (const Case& c : cases) {
        EXPECT_EQ(FindStatement(file, c.form, c.key), c.value) << c.key;
        queries.push_back({c.form, c.key.c_str()});
        values.push_back(c.value);
    }
    EXPECT_EQ(FindStatements(file, queries), values);
    EXPECT_EQ(QueryIfsHpfs(file), "C:\\OS2\\HPFS.IFS /CACHE:64");
    EXPECT_EQ(QueryCacheRun(file), "C:\\OS2\\CACHE.EXE /LAZY:ON");
    EXPECT_EQ(FindStatement(Path("absent"), StatementForm::Setting, ""), std::nullopt);
    EXPECT_EQ(FindStatement(Path("absent"), StatementForm::IfsHpfs, ""), std::nullopt);
    EXPECT_EQ(FindStatements(Path("absent"), queries),
              std::vector<std::optional<std::string>>(queries.size()));
}

// The HPFS and cache lines are found after blanks too; a replaced one keeps its line end, and
// one whose value is the value written stays as it is.
TEST_F(FindStatementTest, HpfsAndCacheLinesAfterBlanks) {
    const std::string text =
        " IFS=C:\\OS2\\HPFS.IFS /CACHE:64\n\tRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\nLAST=1";
    Put("CONFIG.SYS", text);
    const std::string file = Path("CONFIG.SYS");
    const std::string temp = Path("~CONFIG.TMP");
    ASSERT_EQ(WriteIfsHpfs(file, temp, "C:\\OS2\\HPFS.IFS /CACHE:64"), "");
    ASSERT_EQ(WriteCacheRun(file, temp, "C:\\OS2\\CACHE.EXE /LAZY:ON"), "");
    EXPECT_EQ(Get("CONFIG.SYS"), text);
    EXPECT_FALSE(Exists("~CONFIG.TMP"));
    ASSERT_EQ(WriteIfsHpfs(file, temp, "C:\\OS2\\HPFS.IFS /CACHE:128"), "");
    ASSERT_EQ(DeleteCacheRun(file, temp), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "IFS=C:\\OS2\\HPFS.IFS /CACHE:128\nLAST=1");
}

}  // namespace
