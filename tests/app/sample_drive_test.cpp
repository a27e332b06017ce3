// The sample drive C of a new prefix is a consistent system: it holds what its CONFIG.SYS and
// AUTOEXEC.BAT name, and the program started on it with no arguments shows the files' values and
// saves them back without a question, leaving both files byte for byte as they were.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/program_run.h"
#include "kit/command_ids.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "resources/embedded.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

class SampleDriveTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
    }

    static std::string Sample(const std::string& name) {
        return std::string(tollvane::EmbeddedResource("samples/" + name).value_or(""));
    }
    static std::string OnDriveC(const std::string& name) {
        return ReadFile(tollvane::ResolveHostPath("C:\\" + name).value_or(""));
    }
};

TEST_F(SampleDriveTest, HoldsEveryPathThatItsFilesName) {
    const std::regex os2Path(R"([A-Za-z]:\\[^ ;,\r\n]*)");
    for (const char* name : {"CONFIG.SYS", "AUTOEXEC.BAT"}) {
        const std::string text = Sample(name);
        ASSERT_FALSE(text.empty()) << name;
        int paths = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), os2Path), end; it != end; ++it) {
            const std::string path = it->str();
            const std::optional<std::string> host = tollvane::ResolveHostPath(path);
            ASSERT_TRUE(host) << path;
            EXPECT_TRUE(std::filesystem::exists(*host)) << name << " names " << path;
            ++paths;
        }
        EXPECT_GT(paths, 3) << name;
    }
}

TEST_F(SampleDriveTest, SaveWithoutChangesAsksNothingAndChangesNothing) {
    WriteFile(Path("bin/TOLV.HLP"), "help library\n");
    WriteFile(Path("bin/TOLV.INI"), "[TOLV]\nEnable Comments=0\n");
    std::string filesShown;
    driver_.Then([&](HWND dialog) {
        filesShown = WinQueryDlgItemText(PageWindows[PageDosSettings], 9, 100);
        EXPECT_TRUE(tollvane::UserClick(Control(dialog, CMD_SAVE)));
        tollvane::UserClose(dialog);
    });

    EXPECT_EQ(TollvaneMain({Path("bin/tollvane")}), 0);

    EXPECT_EQ(filesShown, "20");
    for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
        ADD_FAILURE() << "asked: " << box.title << " | " << box.text;
    }
    EXPECT_EQ(OnDriveC("CONFIG.SYS"), Sample("CONFIG.SYS"));
    EXPECT_EQ(OnDriveC("AUTOEXEC.BAT"), Sample("AUTOEXEC.BAT"));
}

}  // namespace
}  // namespace frame_test
