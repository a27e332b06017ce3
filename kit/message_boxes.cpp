#include "kit/message_boxes.h"

#include "engine/engine.h"

namespace {

// The engine's failure detail that a box has shown already. A detail goes with the one box that
// reports its failure (a page shows its box right after the operation that failed); a later box
// about something else, a field's value for instance, must not repeat it.
FailureDetail& ShownDetail() {
    static FailureDetail shown;
    return shown;
}

bool SameDetail(const FailureDetail& a, const FailureDetail& b) {
    return a.file == b.file && a.hostPath == b.hostPath && a.reason == b.reason;
}

bool IsEmpty(const FailureDetail& detail) {
    return detail.file.empty() && detail.hostPath.empty() && detail.reason.empty();
}

// The engine's detail that no box has shown yet, as the box's secondary text; empty when there
// is none.
std::string UnshownFailureDetail() {
    const FailureDetail& last = LastFailureDetail();
    if (IsEmpty(last)) {
        ShownDetail() = {};
        return {};
    }
    if (SameDetail(last, ShownDetail())) {
        return {};
    }
    ShownDetail() = last;
    return DescribeFailure(last.file, last.hostPath, last.reason);
}

}  // namespace

std::string DescribeFile(const std::string& file, const std::string& hostPath) {
    if (file.empty()) {
        return hostPath;
    }
    if (hostPath.empty() || hostPath == file) {
        return file;
    }
    return file + " (" + hostPath + ")";
}

std::string DescribeFailure(const std::string& file, const std::string& hostPath,
                            const std::string& reason) {
    const std::string where = DescribeFile(file, hostPath);
    if (where.empty()) {
        return reason;
    }
    return reason.empty() ? where : where + ": " + reason;
}

void ForgetShownFailureDetail() {
    ShownDetail() = {};
}

void ShowErrorBox(HWND owner, const std::string& text) {
    ShowErrorBox(owner, text, UnshownFailureDetail());
}

namespace {

// The error and warning boxes shown so far.
unsigned long& ReportBoxCount() {
    static unsigned long count = 0;
    return count;
}

}  // namespace

void ShowErrorBox(HWND owner, const std::string& text, const std::string& detail) {
    ++ReportBoxCount();
    TvMessageBoxDetail(HWND_DESKTOP, owner, text, "Error", detail, 0,
                       MB_OK | MB_ERROR | MB_MOVEABLE);
}

void ShowWarningBox(HWND owner, const std::string& text) {
    ShowWarningBox(owner, text, std::string());
}

void ShowWarningBox(HWND owner, const std::string& text, const std::string& detail) {
    ++ReportBoxCount();
    TvMessageBoxDetail(HWND_DESKTOP, owner, text, "Warning", detail, 0,
                       MB_OK | MB_WARNING | MB_MOVEABLE);
}

ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title) {
    return WinMessageBox(HWND_DESKTOP, owner, text, title, 0,
                         MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
}

ULONG AskQuestion(HWND owner, const std::string& text, const std::string& title,
                  const std::string& detail, ULONG defaultButton) {
    return TvMessageBoxDetail(HWND_DESKTOP, owner, text, title, detail, 0,
                              MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE | defaultButton);
}

ULONG AskSaveDiscardCancel(HWND owner, const std::string& text, const std::string& title) {
    return WinMessageBox(HWND_DESKTOP, owner, text, title, 0,
                         MB_SAVEDISCARDCANCEL | MB_WARNING | MB_MOVEABLE);
}

unsigned long ReportBoxesShown() {
    return ReportBoxCount();
}
