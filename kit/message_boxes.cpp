#include "kit/message_boxes.h"

void ShowErrorBox(HWND owner, const std::string& text) {
    WinMessageBox(HWND_DESKTOP, owner, text, "Error", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

void ShowWarningBox(HWND owner, const std::string& text) {
    WinMessageBox(HWND_DESKTOP, owner, text, "Warning", 0, MB_OK | MB_WARNING | MB_MOVEABLE);
}

ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title) {
    return WinMessageBox(HWND_DESKTOP, owner, text, title, 0,
                         MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
}
