// The details below the program's message boxes: the file and the system's reason behind an
// engine's failure, the files that cannot be read at the start, and where the help library
// was looked for.

#include <filesystem>
#include <string>
#include <vector>

#include "app/help_place.h"
#include "app/program_run.h"
#include "app/start_up_files.h"
#include "engine/engine.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

using BoxDetailTest = FrameTest;

TEST_F(BoxDetailTest, AnEngineFailureShowsItsFileAndReasonBelowTheMessageOnce) {
    const std::string missing = Path("MISSING.SYS");
    // The file has not been written yet, so the deletion must fail. This failure supplies both the
    // message and the detail that the boxes below are checked for.
    const ResultText result = DeleteSetting(missing, Path("~MISSING.TMP"), "FILES=");
    ASSERT_FALSE(result.empty());

    ShowErrorBox(HWND_DESKTOP, result);
    ShowErrorBox(HWND_DESKTOP, "Value out of range.");
    ForgetShownFailureDetail();  // a new Save
    ShowErrorBox(HWND_DESKTOP, result);

    const std::vector<tollvane::ShownMessageBox>& boxes = display_.MessageBoxes();
    // Stops the test here on a wrong count, since the lines below index the vector without a
    // bounds check.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, result) << "the message stays as the engine gives it";
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_NE(boxes[0].detail.find(missing), std::string::npos) << boxes[0].detail;
    EXPECT_NE(boxes[0].detail.find("No such file or directory"), std::string::npos)
        << boxes[0].detail;
    EXPECT_EQ(boxes[1].detail, "") << "a later box about something else does not repeat it";
    // The same message gets its full detail again once the shown detail was forgotten, even though
    // another box came in between.
    EXPECT_EQ(boxes[2].detail, boxes[0].detail);

    // After a success the engine has no detail, and a box shows none.
    WriteFile(missing, "FILES=20\r\n");
    // An empty result means success. The file was written just above with a FILES= line, so this
    // time there is something to delete.
    ASSERT_EQ(DeleteSetting(missing, Path("~MISSING.TMP"), "FILES="), "");
    ShowErrorBox(HWND_DESKTOP, "Value out of range.");
    EXPECT_EQ(display_.MessageBoxes().back().detail, "");
}

// The host path follows in parentheses only when it is known and differs from the shown name. An
// equal or empty host path leaves the name alone, and with no name at all the reason stands
// without a leading colon.
TEST_F(BoxDetailTest, DescribesFilesAndFailuresAsTheBoxesShowThem) {
    EXPECT_EQ(DescribeFile("C:\\CONFIG.SYS", "/mnt/os2/CONFIG.SYS"),
              "C:\\CONFIG.SYS (/mnt/os2/CONFIG.SYS)");
    EXPECT_EQ(DescribeFile("/etc/CONFIG.SYS", "/etc/CONFIG.SYS"), "/etc/CONFIG.SYS");
    EXPECT_EQ(DescribeFile("Q:\\CONFIG.SYS", ""), "Q:\\CONFIG.SYS");
    EXPECT_EQ(DescribeFailure("C:\\A", "/a", "Read-only file system"),
              "C:\\A (/a): Read-only file system");
    EXPECT_EQ(DescribeFailure("", "", "the reason"), "the reason");
}

TEST_F(BoxDetailTest, WhyAFileCannotBeRead) {
    tollvane::EnsurePrefix();
    WriteFile(Path("READABLE.SYS"), "x\r\n");
    std::filesystem::create_directories(Path("A.DIR"));
    // An empty answer means that the file can be read; the other cases each give a reason that a
    // box can show after the file's name.
    EXPECT_EQ(WhyUnreadable(Path("READABLE.SYS")), "");
    EXPECT_EQ(WhyUnreadable(Path("NONE.SYS")), "No such file or directory");
    EXPECT_EQ(WhyUnreadable(Path("A.DIR")), "it is a directory");
    EXPECT_EQ(WhyUnreadable("Q:\\CONFIG.SYS"), "drive Q: is not mapped");
}

TEST_F(BoxDetailTest, AtTheStartOneBoxNamesEveryFileThatCannotBeReadAndTheProgramRunsOn) {
    // With the help library beside the program, no box about missing help comes up, so the first
    // box is the one about the unreadable file.
    WriteFile(Path("bin/TOLV.HLP"), "help\n");
    WriteFile(Path("CONFIG.SYS"), "BUFFERS=30\r\n");
    bool ran = false;
    // Queued before TollvaneMain, which returns only after its main window has ended; closing the
    // dialog here is what lets the call come back.
    driver_.Then([&](HWND dialog) {
        ran = true;
        tollvane::UserClose(dialog);
    });

    // Only the second file is out of reach, as drive Q: is not mapped, so the box must name
    // AUTOEXEC.BAT and leave out CONFIG.SYS.
    EXPECT_EQ(TollvaneMain({Path("bin/tollvane"), Path("CONFIG.SYS"), "Q:\\AUTOEXEC.BAT"}), 0);

    EXPECT_TRUE(ran);
    ASSERT_FALSE(display_.MessageBoxes().empty());
    const tollvane::ShownMessageBox& box = display_.MessageBoxes().front();
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text,
              "Tollvane cannot read the AUTOEXEC.BAT to edit: the pages show none of its "
              "statements.");
    // No host path stands in parentheses, because an unmapped drive leads to none.
    EXPECT_EQ(box.detail, "Q:\\AUTOEXEC.BAT: drive Q: is not mapped");
}

TEST_F(BoxDetailTest, HelpThatCannotBeOpenedNamesWhereItWasLookedFor) {
    driver_.Then([&](HWND dialog) { tollvane::UserClose(dialog); });
    // Both files exist, though empty, so no warning about unreadable files comes before the help
    // box that is read with front() below.
    WriteFile(Path("CONFIG.SYS"), "");
    WriteFile(Path("AUTOEXEC.BAT"), "");
    std::filesystem::create_directories(Path("usr/share/tollvane"));
    WriteFile(Path("usr/share/tollvane/TOLV.HLP"), "");

    // An installed program looks in share/tollvane first, then beside itself.
    const std::vector<std::string> places = HelpLibraryPlaces(Path("usr/bin/"));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], Path("usr/share/tollvane/TOLV.HLP"));
    EXPECT_EQ(places[1], Path("usr/bin/TOLV.HLP"));
    // Only the share/tollvane copy was created, so the path chosen is the first place.
    EXPECT_EQ(HelpLibraryPath(Path("usr/bin/")), places[0]);
    // A program directory not named bin has a single place, the one beside the program.
    EXPECT_EQ(HelpLibraryPlaces("E:\\UTIL\\"), std::vector<std::string>{"E:\\UTIL\\TOLV.HLP"});

    // Run from build/, the program does not find the library under usr/share, so the help box
    // appears and its detail lists build/TOLV.HLP alone.
    EXPECT_EQ(TollvaneMain({Path("build/tollvane"), Path("CONFIG.SYS"), Path("AUTOEXEC.BAT")}), 0);

    ASSERT_FALSE(display_.MessageBoxes().empty());
    const tollvane::ShownMessageBox& box = display_.MessageBoxes().front();
    EXPECT_EQ(box.text, "Unable to initialize Help!");
    EXPECT_EQ(box.detail, "TOLV.HLP was looked for in:\n" + Path("build/TOLV.HLP") +
                              ": No such file or directory");
}

}  // namespace
}  // namespace frame_test
