// The program's questions and what they say beside their text: the button that Enter presses
// (the safe answer where a Yes could leave a system without a shell), where Set as backups puts
// its copies, before and after, and which editor the Edit buttons tried.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/page_table.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "kit/page_windows.h"
#include "platform/base/host_drives.h"
#include "platform/windows/user_actions.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// The tests load the main window without running the whole program, act on its controls as a user
// would, and read what the fixture recorded: boxes in display_, attempted starts in sessions_. An
// answer is queued on driver_ before the click that raises its question. Two pieces of
// process-wide state are changed on the way, the working directory and the environment; TearDown
// puts back the first and ScopedVariable the second.
constexpr ULONG kWorkplaceField = 3;
constexpr ULONG kEditConfigButton = 3;
constexpr ULONG kConfigField = 7;
constexpr ULONG kSetBackupsButton = 13;

// An environment variable set (or unset) for one scope.
class ScopedVariable {
  public:
    // The old value is copied into old_ before Set runs, because setenv may invalidate the pointer
    // that getenv returned. A variable that was not set leaves old_ empty, and the destructor then
    // unsets it again. Only the name's pointer is kept, so the name must outlive the object;
    // string literals do.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    // A copy would restore the variable a second time, at the end of another scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        // No value means unset, which differs from a value that is empty or blank.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

class QuestionDetailsTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        tollvane::EnsurePrefix();
        // Taken before a test can move elsewhere, for TearDown to return to.
        workingDirectory_ = std::filesystem::current_path();
        mainWindow_ = LoadMainWindow();
        ASSERT_NE(mainWindow_, NULLHANDLE);
    }
    void TearDown() override {
        // The working directory belongs to the process, so a change left in place would reach the
        // tests that follow.
        std::filesystem::current_path(workingDirectory_);
        FrameTest::TearDown();
    }

    static HWND Page(PageIndex page) { return PageWindows[page]; }
    // Needs at least one recorded box, as back() on an empty list is undefined.
    const tollvane::ShownMessageBox& LastBox() const { return display_.MessageBoxes().back(); }

    HWND mainWindow_ = NULLHANDLE;
    std::filesystem::path workingDirectory_;
};

TEST_F(QuestionDetailsTest, AShellThatNamesNoProgramIsAskedAboutWithNoAsTheDefault) {
    tollvane::UserTypeText(Control(Page(PageShell), kWorkplaceField), "C:\\OS2\\NOSUCH.EXE");
    driver_.AnswerBox(MBID_NO);

    tollvane::UserClick(Control(mainWindow_, CMD_SAVE));

    ASSERT_FALSE(display_.MessageBoxes().empty());
    // The question is the first box; taking the front keeps the check independent of boxes that
    // may follow the No.
    const tollvane::ShownMessageBox& box = display_.MessageBoxes().front();
    EXPECT_EQ(box.text, "Unable to find C:\\OS2\\NOSUCH.EXE! Continue??");
    // The low four bits hold the button set; the mask drops the icon and default button flags.
    EXPECT_EQ(box.style & 0x000F, MB_YESNO);
    EXPECT_EQ(box.defaultAnswer, MBID_NO) << "Enter gives the safe answer";
}

// Each directory gets a No and then a Yes, so the same click is seen to copy nothing and then to
// copy both files.
TEST_F(QuestionDetailsTest, SetAsBackupsSaysWhereTheCopiesGoAndWhereTheyWent) {
    struct Case {
        const char* what;
        std::string directory;  // the working directory, where the copies go
        std::string place;      // as the box and the status line name it
    };
    const std::string onDriveC = Path("prefix/drive_c/KEEP");
    // A directory that lies on a mapped drive is named by its OS/2 path with the host path in
    // brackets; any other by its host path alone.
    const std::vector<Case> cases = {
        {"a host directory", Path("work"), Path("work")},
        {"a directory on drive C", onDriveC, "C:\\KEEP (" + onDriveC + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(c.directory);
        // The copies go to the working directory, so moving there is what chooses the place.
        std::filesystem::current_path(c.directory);
        const std::string copies = "CONFIG.SAV and AUTOEXEC.SAV in " + c.place;

        // No leaves everything as it was, the status line too.
        const std::string statusBefore = TvQueryStatusText(mainWindow_, TVSL_SAVED);
        driver_.AnswerBox(MBID_NO);
        tollvane::UserClick(Control(Page(PageUserSettings), kSetBackupsButton));
        EXPECT_EQ(LastBox().text, "Set the current files as the backup files?");
        EXPECT_EQ(LastBox().detail, "The copies go to " + copies + ".");
        EXPECT_EQ(LastBox().defaultAnswer, MBID_YES);
        EXPECT_FALSE(Exists(c.directory + "/CONFIG.SAV"));
        EXPECT_EQ(TvQueryStatusText(mainWindow_, TVSL_SAVED), statusBefore);

        driver_.AnswerBox(MBID_YES);
        tollvane::UserClick(Control(Page(PageUserSettings), kSetBackupsButton));
        EXPECT_EQ(TvQueryStatusText(mainWindow_, TVSL_SAVED), "Backups set: " + copies);
        EXPECT_EQ(ReadFile(c.directory + "/CONFIG.SAV"),
                  ReadFile(Path("prefix/drive_c/CONFIG.SYS")));
        EXPECT_EQ(ReadFile(c.directory + "/AUTOEXEC.SAV"),
                  ReadFile(Path("prefix/drive_c/AUTOEXEC.BAT")));
    }

    // A failed AUTOEXEC.BAT copy: the status line names the copy that was made.
    AutoexecFile = "C:\\NOSUCH.BAT";
    driver_.AnswerBox(MBID_YES);
    tollvane::UserClick(Control(Page(PageUserSettings), kSetBackupsButton));
    EXPECT_EQ(LastBox().text, "Error copying AUTOEXEC.BAT to backup file.");
    // The loop's last directory is still the working directory, hence cases.back(). CONFIG.SYS was
    // copied before AUTOEXEC.BAT failed.
    EXPECT_EQ(TvQueryStatusText(mainWindow_, TVSL_SAVED),
              "Backups set: CONFIG.SAV in " + cases.back().place + "; AUTOEXEC.BAT was not copied");
}

TEST_F(QuestionDetailsTest, AnEditorThatCannotBeStartedIsNamedWithTheVariablesThatChooseIt) {
    struct Case {
        const char* what;
        std::optional<std::string> visual;
        std::optional<std::string> editor;
        std::string file;
        // Parts that the box's detail must contain, not its whole text.
        std::vector<std::string> detailHolds;
    };
    // The detail lists the attempts in order: $VISUAL, $EDITOR, the desktop's default. A variable
    // of blanks counts as not set, so "  " with nosuch-vi starts the list at $EDITOR.
    const std::vector<Case> cases = {
        {"$VISUAL",
         "nosuch-editor -f",
         std::nullopt,
         "C:\\CONFIG.SYS",
         {"Tried $VISUAL (nosuch-editor -f), then the desktop's default application",
          "$VISUAL, else $EDITOR, chooses the editor"}},
        {"$VISUAL and $EDITOR",
         "gvim -f",
         "nano",
         "C:\\CONFIG.SYS",
         {"Tried $VISUAL (gvim -f), then $EDITOR (nano), then the desktop's"}},
        {"$EDITOR, $VISUAL only blanks",
         "  ",
         "nosuch-vi",
         "C:\\CONFIG.SYS",
         {"Tried $EDITOR (nosuch-vi), then"}},
        {"neither",
         std::nullopt,
         std::nullopt,
         "C:\\CONFIG.SYS",
         {"Tried the desktop's default application for plain text, then xdg-open",
          "neither $VISUAL nor $EDITOR is set"}},
        {"a file on no mapped drive",
         "gvim",
         std::nullopt,
         "Q:\\CONFIG.SYS",
         {"Q:\\CONFIG.SYS: drive Q: is not mapped"}},
    };
    // Makes every start of a session fail, so that each case reaches the box.
    sessionResult_ = ERROR_FILE_NOT_FOUND;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are set or unset in each case, so values from the developer's own
        // environment cannot leak in; they return at the end of each pass.
        const ScopedVariable visual("VISUAL", c.visual);
        const ScopedVariable editor("EDITOR", c.editor);
        tollvane::UserTypeText(Control(Page(PageUserSettings), kConfigField), c.file);

        tollvane::UserClick(Control(Page(PageUserSettings), kEditConfigButton));

        ASSERT_FALSE(display_.MessageBoxes().empty());
        EXPECT_EQ(LastBox().text, "Unable to start the editor.");
        for (const std::string& words : c.detailHolds) {
            EXPECT_NE(LastBox().detail.find(words), std::string::npos) << LastBox().detail;
        }
        ASSERT_FALSE(sessions_.empty());
        // The editor session is given the name as typed, in OS/2 form, even for the unmapped Q:.
        EXPECT_EQ(sessions_.back().parameters, c.file);
    }
}

}  // namespace
}  // namespace frame_test
