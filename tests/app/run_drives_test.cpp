// Drives mapped for one run (`tollvane --drive D=DIR`): the run sees them beside the prefix's
// drives, and the prefix's own drive table stays as it was.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/host_drives.h"
#include "platform/base/run_drives.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

namespace fs = std::filesystem;

using RunDrivesTest = FrameTest;

// A mapping is a single letter, an optional colon, "=" and an existing directory. The letter comes
// back as a capital: "d=" gives 'D'.
TEST_F(RunDrivesTest, ReadsDriveMappingsAndRefusesWhatIsNoDriveOrNoDirectory) {
    fs::create_directories(Path("mnt/os2"));
    std::string error;
    const std::optional<DriveMapping> drive = ParseDriveMapping("d=" + Path("mnt/os2"), &error);
    ASSERT_TRUE(drive.has_value()) << error;
    EXPECT_EQ(drive->letter, 'D');
    EXPECT_EQ(drive->directory, Path("mnt/os2"));
    EXPECT_TRUE(ParseDriveMapping("E:=" + Path("mnt/os2"), &error).has_value()) << error;

    // In turn: no "=", two letters, a digit for a letter, an empty directory, and a directory that
    // does not exist.
    for (const std::string& wrong : {std::string("D"), "DD=" + Path("mnt"), "1=" + Path("mnt"),
                                     std::string("D="), "D=" + Path("no/such/dir")}) {
        // Cleared each time, so a message left by the previous input cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ParseDriveMapping(wrong, &error).has_value()) << wrong;
        EXPECT_FALSE(error.empty()) << wrong;
    }
}

TEST_F(RunDrivesTest, TheRunSeesItsDrivesBesideThePrefixsAndThePrefixStaysAsItWas) {
    tollvane::EnsurePrefix();
    // Noted before mapping, because PrefixDirectory names the run's own directory while the
    // mapping lasts.
    const std::string prefix = tollvane::PrefixDirectory();
    const std::optional<std::string> driveC = tollvane::ResolveHostPath("C:\\CONFIG.SYS");
    ASSERT_TRUE(driveC.has_value());
    fs::create_directories(Path("mnt/os2"));
    WriteFile(Path("mnt/os2/CONFIG.SYS"), "BUFFERS=30\r\n");
    fs::create_directories(Path("other"));

    std::string error;
    // D is new and C is already in the prefix, which covers both adding a drive and replacing one.
    // The result is the directory that serves as prefix for the run.
    const std::optional<std::string> run = MapDrivesForThisRun(
        {DriveMapping{'D', Path("mnt/os2")}, DriveMapping{'C', Path("other")}}, &error);
    ASSERT_TRUE(run.has_value()) << error;
    EXPECT_EQ(tollvane::PrefixDirectory(), *run);
    // The small letters typed here find CONFIG.SYS in its real spelling. The expected path is
    // canonical because the answer has symbolic links resolved.
    EXPECT_EQ(tollvane::ResolveHostPath("d:\\config.sys"),
              fs::canonical(Path("mnt/os2")).string() + "/CONFIG.SYS");
    // A drive given for the run takes the place of the prefix's drive of that letter.
    EXPECT_EQ(tollvane::ResolveHostPath("C:\\X"), fs::canonical(Path("other")).string() + "/X");
    EXPECT_FALSE(fs::exists(fs::path(prefix) / "dosdevices" / "d:"));

    UnmapDrivesForThisRun();
    EXPECT_EQ(tollvane::PrefixDirectory(), prefix);
    // Unmapping removes the run's directory, and C: and D: resolve as they did before.
    EXPECT_FALSE(fs::exists(*run));
    EXPECT_EQ(tollvane::ResolveHostPath("C:\\CONFIG.SYS"), driveC);
    EXPECT_EQ(tollvane::ResolveHostPath("D:\\CONFIG.SYS"), std::nullopt);
    EXPECT_TRUE(fs::exists(Path("mnt/os2/CONFIG.SYS"))) << "the drive's files are never touched";
}

TEST_F(RunDrivesTest, TheRunKeepsThePrefixsOtherDrives) {
    tollvane::EnsurePrefix();
    fs::create_directories(Path("e_drive"));
    // A link in dosdevices, named by letter and colon, is how the prefix itself holds a drive.
    fs::create_symlink(Path("e_drive"),
                       fs::path(tollvane::PrefixDirectory()) / "dosdevices" / "e:");
    fs::create_directories(Path("mnt"));
    std::string error;
    // Only D is given, so E: and C: can resolve below only if the run took them over from the
    // prefix.
    ASSERT_TRUE(MapDrivesForThisRun({DriveMapping{'D', Path("mnt")}}, &error)) << error;
    EXPECT_EQ(tollvane::ResolveHostPath("E:\\A"), fs::canonical(Path("e_drive")).string() + "/A");
    EXPECT_TRUE(tollvane::ResolveHostPath("C:\\CONFIG.SYS").has_value());
    // The mapping would otherwise stay in force for the rest of the process.
    UnmapDrivesForThisRun();
}

}  // namespace
}  // namespace frame_test
