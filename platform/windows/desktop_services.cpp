// The services that the display answers for the desktop: message boxes, the file dialog, the
// switch list, pointers, the screen's size, and whether the program is being ended from outside.

#include <map>
#include <vector>

#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/window_table.h"
#include "platform/windows/window_view.h"

namespace {

// The one pointer resource that the program file holds: the program's icon.
constexpr ULONG kProgramIcon = 1;

// Switch-list titles hold at most this many characters.
constexpr size_t kSwitchTitleLength = 63;

std::map<HPOINTER, ULONG>& LoadedPointers() {
    static std::map<HPOINTER, ULONG> pointers;
    return pointers;
}

}  // namespace

ULONG WinMessageBox(HWND, HWND owner, const std::string& text, const std::string& title, USHORT,
                    ULONG style) {
    return tollvane::CurrentDisplay().ShowMessageBox(owner, text, title, style);
}

ULONG TvMessageBoxDetail(HWND, HWND owner, const std::string& text, const std::string& title,
                         const std::string& detail, USHORT, ULONG style) {
    if (detail.empty()) {
        return tollvane::CurrentDisplay().ShowMessageBox(owner, text, title, style);
    }
    return tollvane::CurrentDisplay().ShowDetailedMessageBox(owner, text, title, detail, style);
}

BOOL TvProgramEnding() {
    return tollvane::CurrentDisplay().ProgramEnding() ? TRUE : FALSE;
}

HWND WinFileDlg(HWND, HWND owner, FILEDLG* dialog) {
    using namespace tollvane;
    if (dialog == nullptr) {
        return NULLHANDLE;
    }
    const std::optional<std::string> chosen =
        CurrentDisplay().ShowFileDialog(owner, dialog->pszTitle, dialog->szFullFile, dialog->fl);
    if (chosen) {
        dialog->szFullFile = *chosen;
        dialog->lReturn = static_cast<LONG>(DID_OK);
    } else {
        dialog->lReturn = static_cast<LONG>(DID_CANCEL);
    }
    // The dialog has ended by now; its handle only tells the caller that it was shown.
    return NewHandle();
}

HSWITCH WinAddSwitchEntry(const SWCNTRL* entry) {
    using namespace tollvane;
    if (entry == nullptr) {
        return NULLHANDLE;
    }
    const auto icon = LoadedPointers().find(entry->hwndIcon);
    const ULONG iconResource = icon != LoadedPointers().end() ? icon->second : 0;
    CurrentDisplay().AddSwitchEntry(entry->hwnd, entry->szSwtitle.substr(0, kSwitchTitleLength),
                                    iconResource);
    return NewHandle();
}

HPOINTER WinLoadPointer(HWND, HMODULE, ULONG resource) {
    if (resource != kProgramIcon) {
        return NULLHANDLE;
    }
    for (const auto& [handle, loaded] : LoadedPointers()) {
        if (loaded == resource) {
            return handle;
        }
    }
    const HPOINTER pointer = tollvane::NewHandle();
    LoadedPointers()[pointer] = resource;
    return pointer;
}

LONG WinQuerySysValue(HWND, LONG index) {
    // The screen of the newest top-level window, which is the one being placed when a window
    // centres itself; the primary screen when there is none.
    const std::vector<HWND> dialogs = tollvane::TopLevelDialogs();
    const HWND newest = dialogs.empty() ? NULLHANDLE : dialogs.back();
    const tollvane::ScreenSize screen = tollvane::CurrentDisplay().QueryScreenSize(newest);
    if (index == SV_CXSCREEN) {
        return screen.width;
    }
    if (index == SV_CYSCREEN) {
        return screen.height;
    }
    return 0;
}
