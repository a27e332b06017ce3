// A change made while an ExpectedStatementScope lives: it writes only when the statement still
// reads as the page read it, checked on the text the change reads under its lock.

#include <functional>

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Holds a statement for each form and key in the rows below, so the lookup in each test finds
// something to expect.
const std::string kRead =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nFILES=20\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n";

// One row: form and key name the statement that the scope watches, and change is the operation
// tried under it. The two need not concern the same statement: the DeleteSetting row watches
// FILES= but deletes IFS=. Each otherProgram text must still give change something to alter,
// because the first test repeats it after the scope and expects a different file.
struct Guarded {
    const char* name;
    StatementForm form;
    std::string key;
    std::string otherProgram;  // the file's text after another program changed the statement
    std::function<ResultText(const std::string& file, const std::string& temp)> change;
};

class ExpectedStatementTest : public EngineFixture, public ::testing::WithParamInterface<Guarded> {
  protected:
    std::string File() const { return Path("CONFIG.SYS"); }
    std::string Temp() const { return Path("~CONFIG.TMP"); }
};

TEST_P(ExpectedStatementTest, ChangedStatementIsRefusedAndTheFileStays) {
    const Guarded& c = GetParam();
    Put("CONFIG.SYS", kRead);
    // Looked up before the second Put, as a page would have read it. Taken after it, the
    // expectation would match the other program's text and nothing would be refused.
    const std::optional<std::string> expected = FindStatement(File(), c.form, c.key);
    ASSERT_TRUE(expected.has_value());
    Put("CONFIG.SYS", c.otherProgram);
    {
        ExpectedStatementScope scope(File(), c.form, c.key, expected);
        EXPECT_EQ(c.change(File(), Temp()), kStatementChangedMeanwhile);
        EXPECT_EQ(LastFailureDetail().file, File());
        EXPECT_FALSE(LastFailureDetail().reason.empty());
        EXPECT_EQ(Get("CONFIG.SYS"), c.otherProgram);
        // The refusal comes without leaving a temporary file, which would be listed here as
        // ~CONFIG.TMP.
        EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS"}));
    }
    // Once the scope has ended, the same change is made.
    EXPECT_EQ(c.change(File(), Temp()), "");
    // The empty result alone would not prove a write, since a change that alters nothing also
    // returns it.
    EXPECT_NE(Get("CONFIG.SYS"), c.otherProgram);
}

TEST_P(ExpectedStatementTest, UnchangedStatementPasses) {
    const Guarded& c = GetParam();
    Put("CONFIG.SYS", kRead);
    ExpectedStatementScope scope(File(), c.form, c.key, FindStatement(File(), c.form, c.key));
    EXPECT_EQ(c.change(File(), Temp()), "");
    EXPECT_NE(Get("CONFIG.SYS"), kRead);
}

// The other program's texts differ from kRead in the watched statement: another value (FILES=20
// becomes 30), other options, or no such statement at all. In the Tail row the key itself stays in
// the file and only what follows it changes, from /LAZY:ON to /MAXAGE:9.
INSTANTIATE_TEST_SUITE_P(
    Changes, ExpectedStatementTest,
    ::testing::Values(
        Guarded{"WriteSetting", StatementForm::Setting,
                "FILES=", "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nFILES=30\r\n",
                [](auto& file, auto& temp) { return WriteSetting(file, temp, "FILES=", "40"); }},
        Guarded{"DeleteSettingWhenTheStatementIsGone", StatementForm::Setting,
                "FILES=", "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=30\r\n",
                [](auto& file, auto& temp) { return DeleteSetting(file, temp, "IFS="); }},
        Guarded{"WriteIfsHpfs", StatementForm::IfsHpfs, "",
                "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048\r\nFILES=20\r\n",
                [](auto& file, auto& temp) { return WriteIfsHpfs(file, temp, "HPFS.IFS"); }},
        Guarded{"PrependIfsHpfs", StatementForm::IfsHpfs, "", "FILES=20\r\n",
                [](auto& file, auto& temp) { return PrependIfsHpfs(file, temp, "HPFS.IFS"); }},
        Guarded{"DeleteIfsHpfs", StatementForm::IfsHpfs, "",
                "ifs=c:\\os2\\hpfs.ifs /cache:64 /crecl:4\r\nFILES=20\r\n",
                [](auto& file, auto& temp) { return DeleteIfsHpfs(file, temp); }},
        Guarded{"WriteCacheRun", StatementForm::CacheRun, "",
                "FILES=20\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\n",
                [](auto& file, auto& temp) { return WriteCacheRun(file, temp, "CACHE.EXE /X"); }},
        Guarded{"DeleteCacheRunOfATailStatement", StatementForm::Tail, "RUN=C:\\OS2\\CACHE.EXE",
                "FILES=20\r\nRUN=C:\\OS2\\CACHE.EXE /MAXAGE:9\r\n",
                [](auto& file, auto& temp) { return DeleteCacheRun(file, temp); }}),
    [](const auto& test) { return std::string(test.param.name); });

class ExpectedStatementFileTest : public EngineFixture {};

// A change whose result is the file's text byte for byte succeeds without the check; a scope
// of another file, or of a statement expected absent that is absent, lets a change through.
TEST_F(ExpectedStatementFileTest, OnlyAChangeThatWritesIsChecked) {
    Put("CONFIG.SYS", kRead);
    Put("OTHER.SYS", "FILES=20\r\n");
    const std::string file = Path("CONFIG.SYS");
    const std::string temp = Path("~CONFIG.TMP");
    {
        // The file says 20, so the expectation of 99 is wrong on purpose: a change that had to
        // write this file would be refused. The next two succeed because FILES= is already 20 and
        // there is no BUFFERS= to delete.
        ExpectedStatementScope scope(file, StatementForm::Setting, "FILES=", "99");
        EXPECT_EQ(WriteSetting(file, temp, "FILES=", "20"), "");
        EXPECT_EQ(DeleteSetting(file, temp, "BUFFERS="), "");
        EXPECT_EQ(Get("CONFIG.SYS"), kRead);
        EXPECT_EQ(WriteSetting(Path("OTHER.SYS"), Path("~OTHER.TMP"), "FILES=", "40"), "");
        EXPECT_EQ(Get("OTHER.SYS"), "FILES=40\r\n");
    }
    {
        // An expectation of nullopt means that the statement must be absent.
        ExpectedStatementScope scope(file, StatementForm::Setting, "BUFFERS=", std::nullopt);
        EXPECT_EQ(WriteSetting(file, temp, "BUFFERS=", "90"), "");
        // The write before this one added BUFFERS=90, and the scope still expects no such
        // statement, so even the program's own earlier change counts as a difference.
        EXPECT_EQ(WriteSetting(file, temp, "BUFFERS=", "50"), kStatementChangedMeanwhile);
    }
    EXPECT_EQ(QuerySetting(file, "BUFFERS="), "90");
}

}  // namespace
