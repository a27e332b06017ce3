// The status line's Check... button is a control of the main window too: its Alt+letter is
// claimed by no button of the main window and by no control of any page, whichever is on top.

#include <cctype>
#include <string>
#include <vector>

#include "kit/page_windows.h"
#include "platform/status_line.h"
#include "platform/windows/window_view.h"
#include "tests/app/frame_fixture.h"

namespace frame_test {
namespace {

// The letter after the first "~" that stands before one, in capitals; 0 for none.
char LetterOf(const std::string& text) {
    const std::size_t tilde = text.find('~');
    return tilde == std::string::npos || tilde + 1 >= text.size()
               ? 0
               : static_cast<char>(std::toupper(static_cast<unsigned char>(text[tilde + 1])));
}

// The texts of the labels and buttons among the children of `window`.
std::vector<std::string> LabelsOf(HWND window) {
    std::vector<std::string> labels;
    for (const HWND child : tollvane::SnapshotWindow(window).children) {
        const tollvane::WindowSnapshot control = tollvane::SnapshotWindow(child);
        if (control.kind != tollvane::WindowKind::Control) {
            continue;
        }
        switch (control.control) {
            case tollvane::ControlKind::Static:
            case tollvane::ControlKind::GroupBox:
            case tollvane::ControlKind::PushButton:
            case tollvane::ControlKind::CheckBox:
            case tollvane::ControlKind::RadioButton:
                labels.push_back(control.text);
                break;
            default:
                break;
        }
    }
    return labels;
}

class StatusCheckLetterTest : public FrameTest {};

TEST_F(StatusCheckLetterTest, NoPageNorButtonTakesTheLetterOfTheCheckButton) {
    const HWND main = LoadMainWindow();
    ASSERT_NE(main, NULLHANDLE);
    std::vector<char> statusLetters;
    for (const tollvane::StatusPartView& part : tollvane::StatusLineOf(main)) {
        if (!part.buttonLabel.empty()) {
            EXPECT_NE(LetterOf(part.buttonLabel), 0) << part.buttonLabel;
            statusLetters.push_back(LetterOf(part.buttonLabel));
        }
    }
    ASSERT_FALSE(statusLetters.empty()) << "the Check... button";

    std::vector<HWND> windows = {main};
    for (const HWND page : PageWindows) {
        windows.push_back(page);
    }
    for (const HWND window : windows) {
        for (const std::string& label : LabelsOf(window)) {
            for (const char letter : statusLetters) {
                EXPECT_NE(LetterOf(label), letter) << "\"" << label << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace frame_test
