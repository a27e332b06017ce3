/*
 * Gives each test a clean window system, a temporary directory and a scripted user. SetUp
 * redirects the environment, resets the program's globals and installs the shared display, the
 * driver and a session starter that records instead of starting programs; TearDown undoes this,
 * since all of it outlives a single test. While a modal loop runs, the driver supplies the user's
 * part from queues that the test filled beforehand: steps, message box answers and file names.
 */
#include "tests/app/frame_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/main_window.h"
#include "app/page_table.h"
#include "kit/file_settings.h"
#include "platform/base/clock.h"
#include "platform/base/sessions.h"
#include "platform/windows/window_view.h"

namespace frame_test {

namespace {

// Displays live as long as the test program, so that the window system never keeps a pointer
// to one that is gone.
tollvane::HeadlessDisplay& SharedDisplay() {
    static tollvane::HeadlessDisplay display;
    return display;
}

// XDG_STATE_HOME as it was before the test.
std::optional<std::string> savedStateHome;

void SaveStateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Keeps an unset variable apart from one set to an empty string, so that RestoreStateHome can
    // put back either.
    savedStateHome = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
}

void RestoreStateHome() {
    if (savedStateHome) {
        setenv("XDG_STATE_HOME", savedStateHome->c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace

// Runs one queued step per call and returns false once none is left. A dialog's template is
// recorded the first time its handle is seen, so modalTemplates_ lists each dialog once, in the
// order they first ran, however many steps it takes.
bool ScriptedDriver::DriveModalLoop(HWND dialog) {
    if (std::find(loopsSeen_.begin(), loopsSeen_.end(), dialog) == loopsSeen_.end()) {
        loopsSeen_.push_back(dialog);
        // Read before the step runs, because the step may end or destroy the dialog.
        modalTemplates_.push_back(tollvane::SnapshotWindow(dialog).templateId);
    }
    if (steps_.empty()) {
        return false;
    }
    // The step is taken off the queue before it is called. It may open another modal dialog, whose
    // loop then goes on with the next step instead of running this one again.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(dialog);
    return true;
}

ULONG ScriptedDriver::AnswerMessageBox(HWND, const std::string&, const std::string&, ULONG style) {
    if (boxAnswers_.empty()) {
        // As Escape answers: No, Cancel, or the only button.
        switch (style & 0x000F) {
            case MB_YESNO:
                return MBID_NO;
            case MB_SAVEDISCARDCANCEL:
            case MB_OKCANCEL:
                return MBID_CANCEL;
            default:
                return MBID_OK;
        }
    }
    // A queued answer is returned as it is, without a check that the box has such a button.
    const ULONG answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDriver::AnswerFileDialog(HWND owner, const std::string& title,
                                                            const std::string& initial) {
    // Recorded before the answer is chosen, so a request that gets no file name is seen by the
    // test too.
    fileRequests_.push_back({owner, title, initial});
    if (fileAnswers_.empty()) {
        return std::nullopt;
    }
    // A queued nullopt gives the same result as an empty queue, which lets a test refuse one
    // request and answer a later one.
    std::optional<std::string> answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}

FrameTest::FrameTest() : display_(SharedDisplay()) {}

void FrameTest::SetUp() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tollvane-frame-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and afterwards `pattern` holds the real name. If it fails, the assertion leaves SetUp at
    // once.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;

    // savedPrefix_ stays empty when the variable was not set, and TearDown then removes it rather
    // than setting it to an empty text.
    if (const char* prefix = std::getenv("TOLLVANE_PREFIX")) {
        savedPrefix_ = prefix;
    }
    setenv("TOLLVANE_PREFIX", Path("prefix").c_str(), 1);
    // The versions that the main window keeps stay inside the test's directory.
    SaveStateHome();
    setenv("XDG_STATE_HOME", Path("state").c_str(), 1);

    // Window records, settings and these handles are global to the test program and would
    // otherwise carry over from the test before.
    tollvane::ResetWindowSystem();
    ResetFileSettings();
    PageWindows.fill(NULLHANDLE);
    HelpInstance = NULLHANDLE;
    AnchorBlock = NULLHANDLE;

    display_.ClearRecords();
    display_.SetScreenSize({});
    display_.SetDriver(&driver_);
    tollvane::SetDisplay(&display_);
    tollvane::SetClockOverride(std::nullopt);
    // The starter captures the fixture, so sessionResult_ is read at each call and a test may
    // change it after SetUp. It also means that TearDown has to take the starter away.
    tollvane::SetSessionStarter([this](const std::string& program, const std::string& parameters) {
        sessions_.push_back({program, parameters});
        return sessionResult_;
    });
}

// Puts another display in place of the shared one, with the same driver, so steps queued earlier
// still apply. Only the pointer is passed on, so `display` must live as long as it is in use.
void FrameTest::UseDisplay(tollvane::HeadlessDisplay& display) {
    display.ClearRecords();
    display.SetDriver(&driver_);
    tollvane::SetDisplay(&display);
}

void FrameTest::TearDown() {
    tollvane::ResetWindowSystem();
    tollvane::SetSessionStarter(nullptr);
    tollvane::SetClockOverride(std::nullopt);
    // The shared display outlives this fixture, but driver_ does not.
    display_.SetDriver(nullptr);
    tollvane::SetDisplay(&display_);
    PageWindows.fill(NULLHANDLE);
    HelpInstance = NULLHANDLE;
    RestoreStateHome();
    if (savedPrefix_) {
        setenv("TOLLVANE_PREFIX", savedPrefix_->c_str(), 1);
    } else {
        unsetenv("TOLLVANE_PREFIX");
    }
    std::error_code ignored;
    // With an error code this overload reports a failed removal there instead of throwing, so
    // leftover files do not fail the test.
    std::filesystem::remove_all(directory_, ignored);
}

HWND FrameTest::LoadMainWindow() {
    return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE, MAIN_WINDOW_TEMPLATE,
                      nullptr);
}

HWND FrameTest::CreateHelp() {
    // The library file is written first, so that the path given to the help instance names an
    // existing file.
    WriteFile(Path("TOLV.HLP"), "help library\n");
    HELPINIT init;
    init.helpTableResource = 1;
    init.pszHelpWindowTitle = "Tollvane";
    init.pszHelpLibraryName = Path("TOLV.HLP");
    // The handle goes into the program's global, where the code under test can find it; SetUp and
    // TearDown both clear it.
    HelpInstance = WinCreateHelpInstance(AnchorBlock, &init);
    return HelpInstance;
}

void FrameTest::WriteFile(const std::string& path, const std::string& bytes) {
    // Creates missing parent directories, so a test may name a nested path directly. An existing
    // file is replaced, and the stream closes on return, so the bytes can be read back at once.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string FrameTest::ReadFile(const std::string& path) {
    // A missing file reads as an empty string, just like an empty one; Exists tells them apart.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool FrameTest::Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace frame_test
