// A value that holds a line feed, a carriage return or a Ctrl-Z cannot stand on one line: it
// would split the statement, or end the file there when it is next read. Such a value is
// refused with the message of the step that writes the new line, and the file keeps its text.

#include <functional>

#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

namespace {

struct RefusalCase {
    const char* name;
    std::function<ResultText(const std::string& file, const std::string& temp,
                             const std::string& value)>
        change;
    std::string expected;
};

class ControlCharacterTest : public EngineFixture,
                             public ::testing::WithParamInterface<RefusalCase> {};

const std::string kConfig =
    "IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nKEY=old\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\n"
    "B=2\r\nC=3\r\n";

TEST_P(ControlCharacterTest, RefusesTheValueAndKeepsTheFile) {
    const RefusalCase& c = GetParam();
    for (const std::string value : {"x\x1ay", "x\ny", "x\ry"}) {
        Put("CONFIG.SYS", kConfig);
        EXPECT_EQ(c.change(Path("CONFIG.SYS"), Path("~CONFIG.TMP"), value), c.expected)
            << "value " << ::testing::PrintToString(value);
        EXPECT_EQ(Get("CONFIG.SYS"), kConfig);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ControlCharacterTest,
    ::testing::Values(
        RefusalCase{"ReplacedStatement",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return WriteSetting(file, temp, "KEY=", v);
                    },
                    "Error during write of Temp file."},
        RefusalCase{"AppendedStatement",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return WriteSetting(file, temp, "NEW=", v);
                    },
                    "Error writing new entry to temp file."},
        RefusalCase{"PrependedLine",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return PrependLine(file, temp, "", v);
                    },
                    "Error during write of Temp file."},
        RefusalCase{"ReplacedIfsLine",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return WriteIfsHpfs(file, temp, v);
                    },
                    "Error during write of Temp file."},
        RefusalCase{"PrependedIfsLine",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return PrependIfsHpfs(file, temp, v);
                    },
                    "Error during write of Temp file."},
        RefusalCase{"ReplacedRunLine",
                    [](const std::string& file, const std::string& temp, const std::string& v) {
                        return WriteCacheRun(file, temp, v);
                    },
                    "Error during write of Temp file."}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

}  // namespace
