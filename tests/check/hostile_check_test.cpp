// The boot check under conditions that once cost it: a statement naming thousands of missing
// directories, whose findings must grow with their number and not with the line's length, and
// names under a directory that an ordinary user may not search, which cannot be checked rather
// than being missing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/boot_check.h"
#include "check/check_texts.h"
#include "tests/platform/base/temp_prefix.h"
#include "tests/support/as_nobody.h"

namespace fs = std::filesystem;

namespace tollvane::check {
namespace {

using testing::TempPrefix;

class HostileCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { temp_.MapDrive("c", temp_.root() / "drive_c"); }
    fs::path Drive() const { return temp_.root() / "drive_c"; }
    TempPrefix temp_;
};

// A LIBPATH= of 20,000 missing directories: each finding shows the statement's first 80
// characters and "...", so the findings take room in proportion to their number.
TEST_F(HostileCheckTest, ALongStatementIsShownByItsFirstEightyCharacters) {
    std::string line = "LIBPATH=.";
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, ";C:\\D%05d", i);
        line += name;
    }
    TempPrefix::Write(Drive() / "CONFIG.SYS", line + "\r\nIFS=C:\\NO.IFS\r\n");
    const FileCheck check = CheckConfigSys("C:\\CONFIG.SYS", 'C');
    ASSERT_EQ(check.findings.size(), 20001u);
    std::size_t shown = 0;
    for (const Finding& finding : check.findings) {
        shown += finding.statement.size();
    }
    EXPECT_LE(shown, 20001u * (kShownStatement + 3));
    EXPECT_EQ(FindingLine(check.findings[1]),
              "1: LIBPATH=.;C:\\D00000;C:\\D00001;C:\\D00002;C:\\D00003;C:\\D00004;C:\\D00005;"
              "C:\\D00006;...: missing C:\\D00001");
    // A statement of 80 characters or fewer stands whole.
    EXPECT_EQ(FindingLine(check.findings.back()), "2: IFS=C:\\NO.IFS: missing C:\\NO.IFS");
    EXPECT_EQ(check.missingStatements, 2u);
}

// A name under a directory that the user may not search cannot be checked, with the system's
// reason; a name beside it that is missing stays missing. Run as an unprivileged user (nobody,
// when the tests run as root), since root may search every directory.
TEST_F(HostileCheckTest, ANameUnderADirectoryWithoutSearchPermissionCannotBeChecked) {
    std::string why;
    const std::optional<test_support::Unprivileged> user = test_support::UnprivilegedUser(why);
    if (!user) {
        GTEST_SKIP() << why;
    }
    fs::create_directories(Drive() / "LOCKED");
    TempPrefix::Write(Drive() / "LOCKED" / "X.SYS", "");
    TempPrefix::Write(Drive() / "CONFIG.SYS",
                      "DEVICE=C:\\LOCKED\\X.SYS\r\nDEVICE=C:\\LOCKED\\NONE.SYS\r\n"
                      "DEVICE=C:\\OPEN.SYS\r\n");
    // Everything else may be read by that user; the directory may be listed but not searched.
    for (const auto& entry : fs::recursive_directory_iterator(temp_.root())) {
        ::lchown(entry.path().c_str(), user->uid, user->gid);
    }
    ::chown(temp_.root().c_str(), user->uid, user->gid);
    ::chmod((Drive() / "LOCKED").c_str(), 0644);
    const int lines = test_support::RunUnprivileged(*user, [] {
        const FileCheck check = CheckConfigSys("C:\\CONFIG.SYS", 'C');
        const std::vector<std::string> expected = {
            "1: DEVICE=C:\\LOCKED\\X.SYS: cannot be checked: C:\\LOCKED\\X.SYS (Permission denied)",
            "2: DEVICE=C:\\LOCKED\\NONE.SYS: cannot be checked: C:\\LOCKED\\NONE.SYS (Permission "
            "denied)",
            "3: DEVICE=C:\\OPEN.SYS: missing C:\\OPEN.SYS"};
        if (check.findings.size() != expected.size()) {
            return 1;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (FindingLine(check.findings[i]) != expected[i]) {
                return 2 + static_cast<int>(i);
            }
        }
        return check.missingStatements == 1 && check.uncheckedStatements == 2 ? 0 : 9;
    });
    ::chmod((Drive() / "LOCKED").c_str(), 0755);
    EXPECT_EQ(lines, 0) << "1: wrong count, 2-4: that finding's line differs, 9: wrong counts";
}

}  // namespace
}  // namespace tollvane::check
