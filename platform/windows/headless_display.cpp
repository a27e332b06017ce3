/*
 * Acts as a display without a screen: it records what the program shows and lets an optional
 * driver answer in place of a user. Without a driver, boxes get a fixed answer, file dialogs get
 * none and modal loops are closed at once. Boxes and file dialogs are recorded after the driver
 * returns, so that the answer is stored with them. Help panels are accepted only after OpenHelp
 * has found its library file and until CloseHelp.
 */
#include "platform/headless_display.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/base/host_drives.h"
#include "platform/pm.h"
#include "platform/windows/window_view.h"

namespace tollvane {

namespace {

// The button kinds of a message box style.
constexpr ULONG kButtonKinds = 0x000F;
// The MB_DEFBUTTONn bits.
constexpr ULONG kDefaultButtonKinds = 0x0300;

bool IsOpen(HWND dialog) {
    return WindowExists(dialog) && !IsDialogDismissed(dialog);
}

// Ends a loop that nobody drives any further, as a user closing the dialog would.
void CloseUndriven(HWND dialog) {
    // The driver may have closed the dialog just before it gave up, in which case there is nothing
    // left to do.
    if (!IsOpen(dialog)) {
        return;
    }
    WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID);
    // WM_CLOSE lets the dialog's procedure close it in its own way. If the procedure leaves it
    // open, it is dismissed as cancelled, so that the modal loop ends.
    if (IsOpen(dialog)) {
        WinDismissDlg(dialog, DID_CANCEL);
    }
}

// What a box that nobody answers gives: No for Yes and No, Cancel for Save, Discard and Cancel
// (as Escape would), OK for the rest.
ULONG UndrivenAnswer(ULONG style) {
    switch (style & kButtonKinds) {
        case MB_YESNO:
            return MBID_NO;
        case MB_SAVEDISCARDCANCEL:
            return MBID_CANCEL;
        default:
            return MBID_OK;
    }
}

}  // namespace

ULONG DefaultButtonAnswer(ULONG style) {
    // Turns the default button bits into an index from 0. MB_YESNO with MB_DEFBUTTON2 gives 1,
    // which picks MBID_NO, so each list below must keep the order of the buttons in the box.
    const std::size_t index = (style & kDefaultButtonKinds) / MB_DEFBUTTON2;
    std::vector<ULONG> buttons;
    switch (style & kButtonKinds) {
        case MB_OKCANCEL:
            buttons = {MBID_OK, MBID_CANCEL};
            break;
        case MB_YESNO:
            buttons = {MBID_YES, MBID_NO};
            break;
        case MB_SAVEDISCARDCANCEL:
            buttons = {MBID_SAVE, MBID_DISCARD, MBID_CANCEL};
            break;
        default:
            buttons = {MBID_OK};
    }
    // A style can name a button that the box lacks, such as the second of a plain OK box; the
    // first button is then the default.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

void HeadlessDisplay::ClearRecords() {
    // Only records are emptied. The driver, the screen size and the state of the help stay as they
    // are.
    helpPanels_.clear();
    messageBoxes_.clear();
    fileDialogs_.clear();
    modalLoops_.clear();
    windowEvents_.clear();
    switchTitle_.clear();
    switchWindow_ = NULLHANDLE;
    switchIcon_ = 0;
}

void HeadlessDisplay::WindowCreated(HWND window) {
    // Only a Changed event has a meaningful change; Text merely fills the field here and in
    // WindowDestroyed.
    windowEvents_.push_back(WindowEvent{WindowEventKind::Created, window, WindowChange::Text});
}

void HeadlessDisplay::WindowChanged(HWND window, WindowChange change) {
    windowEvents_.push_back(WindowEvent{WindowEventKind::Changed, window, change});
}

void HeadlessDisplay::WindowDestroyed(HWND window) {
    windowEvents_.push_back(WindowEvent{WindowEventKind::Destroyed, window, WindowChange::Text});
}

void HeadlessDisplay::RunModalLoop(HWND dialog) {
    // Recorded before the loop runs, so a dialog opened from within it is listed after the one
    // that opened it.
    modalLoops_.push_back(dialog);
    while (IsOpen(dialog)) {
        // The driver is asked again as long as it returns true and the dialog is open. False means
        // that it drives no further.
        if (driver_ == nullptr || !driver_->DriveModalLoop(dialog)) {
            CloseUndriven(dialog);
            return;
        }
    }
}

ULONG HeadlessDisplay::ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                                      ULONG style) {
    return ShowDetailedMessageBox(owner, text, title, std::string(), style);
}

ULONG HeadlessDisplay::ShowDetailedMessageBox(HWND owner, const std::string& text,
                                              const std::string& title, const std::string& detail,
                                              ULONG style) {
    ULONG answer = UndrivenAnswer(style);
    if (driver_ != nullptr) {
        answer = driver_->AnswerMessageBox(owner, text, title, style);
    }
    messageBoxes_.push_back(
        ShownMessageBox{owner, text, title, style, answer, detail, DefaultButtonAnswer(style)});
    return answer;
}

std::optional<std::string> HeadlessDisplay::ShowFileDialog(HWND owner, const std::string& title,
                                                           const std::string& initial,
                                                           ULONG flags) {
    std::optional<std::string> answer;
    if (driver_ != nullptr) {
        answer = driver_->AnswerFileDialog(owner, title, initial);
    }
    fileDialogs_.push_back(ShownFileDialog{owner, title, initial, flags, answer});
    return answer;
}

bool HeadlessDisplay::OpenHelp(const std::string& libraryPath, const std::string& windowTitle) {
    helpLibrary_ = libraryPath;
    helpTitle_ = windowTitle;
    const std::optional<std::string> hostPath = ResolveHostPath(libraryPath);
    std::error_code error;
    // The overload with an error code reports a failed lookup as false instead of throwing. The
    // path and title above are kept even when the help does not open.
    helpOpen_ = hostPath && std::filesystem::is_regular_file(*hostPath, error);
    return helpOpen_;
}

bool HeadlessDisplay::ShowHelpPanel(ULONG panel) {
    if (!helpOpen_) {
        return false;
    }
    helpPanels_.push_back(panel);
    return true;
}

void HeadlessDisplay::CloseHelp() {
    helpOpen_ = false;
}

void HeadlessDisplay::AddSwitchEntry(HWND window, const std::string& title, ULONG iconResource) {
    // There is a single entry, so a later call replaces the earlier one.
    switchWindow_ = window;
    switchTitle_ = title;
    switchIcon_ = iconResource;
}

ScreenSize HeadlessDisplay::QueryScreenSize(HWND) {
    return screen_;
}

void HeadlessDisplay::DialogUnitScale(const std::string&, double* xScale, double* yScale) {
    // The scale is fixed whatever the font, so pixel positions are predictable: a control with a
    // CX of 50 becomes 100 pixels wide.
    if (xScale != nullptr) {
        *xScale = 2.0;
    }
    if (yScale != nullptr) {
        *yScale = 2.0;
    }
}

}  // namespace tollvane
