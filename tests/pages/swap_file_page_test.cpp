// The SwapFile page: what Save reports when CONFIG.SYS cannot be rewritten, and a Refresh of a
// file without SWAPPATH=, which keeps the text the field shows.

#include <string>
#include <vector>

#include "pages/pages.h"
#include "tests/pages/config_page_test.h"

namespace frame_test {
namespace {

constexpr ULONG kSwapPath = 5;

using SwapFilePageTest = ConfigPageTest;

TEST_F(SwapFilePageTest, AFailedWriteShowsThePageMessageAndLeavesTheFile) {
    const std::string config = "SWAPPATH=C:\\ 2048 4096\r\n";
    const HWND page = LoadPage(wpSwapFilePage, 4, config);
    ASSERT_NE(page, NULLHANDLE);
    WinSetDlgItemText(page, kSwapPath, "C:\\ 1024 8192");

    SaveFailingAtWrite(page, 1);

    EXPECT_EQ(Boxes(page), std::vector<std::string>{
                               "Error: Error writing SWAPPATH setting to CONFIG.SYS file."});
    EXPECT_EQ(ReadFile(ConfigFile), config);
}

TEST_F(SwapFilePageTest, RefreshWithoutTheStatementKeepsTheFieldText) {
    const HWND page = LoadPage(wpSwapFilePage, 4, "SWAPPATH=C:\\OS2\\SYSTEM\\ 2048 4096\r\n");
    ASSERT_NE(page, NULLHANDLE);

    Reload(page, "SWAPPATH=D:\\ 512 1024\r\n");
    EXPECT_EQ(Text(page, kSwapPath), "D:\\ 512 1024");
    Reload(page, "FILES=20\r\n");
    EXPECT_EQ(Text(page, kSwapPath), "D:\\ 512 1024");
}

}  // namespace
}  // namespace frame_test
