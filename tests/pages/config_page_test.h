#pragma once
// What the tests of the CONFIG.SYS pages share: a page loaded on its own from its template over
// a CONFIG.SYS in the test's directory, the commands the main window sends it, and the engine
// made to fail through its I/O seam at the statement a test chooses.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {

class ConfigPageTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ConfigFile = Path("CONFIG.SYS");
        ConfigTemp = Path("~CONFIG.TMP");
    }

    HWND LoadPage(PFNWP procedure, ULONG dialogTemplate, const std::string& config) {
        WriteFile(ConfigFile, config);
        return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, dialogTemplate,
                          nullptr);
    }

    // The Refresh after a Save: the page reads the file again.
    void Reload(HWND page, const std::string& config) {
        WriteFile(ConfigFile, config);
        WinSendMsg(page, WM_INITDLG, MPVOID, MPVOID);
    }

    static MRESULT Command(HWND page, USHORT command) {
        return WinSendMsg(page, WM_COMMAND, MPFROMSHORT(command),
                          MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
    // The user's click on a check box: its check turns over, and the page is told.
    static void ClickCheckBox(HWND page, USHORT id) {
        SetChecked(page, id, !Checked(page, id));
        WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPVOID);
    }
    static void Type(HWND page, ULONG id, const std::string& text) {
        WinSetDlgItemText(page, id, text);
    }

    static bool Checked(HWND page, ULONG id) {
        return WinSendDlgItemMsg(page, id, BM_QUERYCHECK, MPVOID, MPVOID) != 0;
    }
    static void SetChecked(HWND page, ULONG id, bool checked) {
        WinSendDlgItemMsg(page, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
    }
    static bool Enabled(HWND page, ULONG id) {
        return WinIsWindowEnabled(Control(page, id)) != FALSE;
    }
    static std::string Text(HWND page, ULONG id) { return WinQueryDlgItemText(page, id, 100000); }

    // Each change that alters a file creates the file that takes its place once, and before
    // it touches anything: failing the `nth` creation fails the nth statement that a Save
    // writes, whatever the engine reads on the way, and leaves the file as it was.
    static void SaveFailingAtWrite(HWND page, int nth) {
        tollvane::engine::ScopedSeamFailure failing(tollvane::engine::IoStep::CreateNew, nth);
        Command(page, CMD_SAVE);
    }

    // The message WriteSetting gives when it cannot create the file's new text.
    std::string FailedWriteMessage() {
        const std::string scratch = Path("SCRATCH.SYS");
        WriteFile(scratch, "FILES=20\r\n");
        tollvane::engine::ScopedSeamFailure failing(tollvane::engine::IoStep::CreateNew, 1);
        return WriteSetting(scratch, Path("~SCRATCH.TMP"), "FILES=", "30");
    }

    // The texts of the boxes shown, each checked to be an error box owned by the page.
    std::vector<std::string> ErrorBoxes(HWND page) const {
        std::vector<std::string> texts;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            EXPECT_EQ(box.title, "Error");
            EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
            EXPECT_EQ(box.owner, page);
            texts.push_back(box.text);
        }
        return texts;
    }

    // The texts of the boxes shown, each checked to be owned by the page, with the style of
    // its title.
    std::vector<std::string> Boxes(HWND page) const {
        std::vector<std::string> texts;
        for (const tollvane::ShownMessageBox& box : display_.MessageBoxes()) {
            EXPECT_EQ(box.owner, page);
            if (box.title == "Error") {
                EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
            } else if (box.title == "Warning" && (box.style & MB_YESNO) == 0) {
                EXPECT_EQ(box.style, MB_OK | MB_WARNING | MB_MOVEABLE);
            }
            texts.push_back(box.title + ": " + box.text);
        }
        return texts;
    }
};

}  // namespace frame_test
