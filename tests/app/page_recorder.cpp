#include "tests/app/page_recorder.h"

#include <utility>

#include "kit/dispatch.h"

namespace frame_test {

namespace {

std::vector<ReceivedMessage>& Log() {
    static std::vector<ReceivedMessage> log;
    return log;
}

std::function<void(HWND, USHORT)>& CommandAction() {
    static std::function<void(HWND, USHORT)> action;
    return action;
}

MRESULT Record(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    Log().push_back({window, message, mp1, mp2});
    // Calling an empty std::function throws, and the action is empty after each
    // ReplacePagesWithRecorders, hence the check.
    if (message == WM_COMMAND && CommandAction()) {
        CommandAction()(window, SHORT1FROMMP(mp1));
    }
    return 0;
}

const MessageRow RecorderMessages[] = {
    {WM_COMMAND, Record},
    {WM_HELP, Record},
    {0, nullptr},
};

MRESULT RecordingPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(RecorderMessages, window, message, mp1, mp2);
}

}  // namespace

const std::vector<ReceivedMessage>& Received() {
    return Log();
}

void ClearReceived() {
    Log().clear();
}

void OnRecordedCommand(std::function<void(HWND page, USHORT command)> action) {
    CommandAction() = std::move(action);
}

HWND LoadRecordingPage(PageIndex index) {
    return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingPage, NULLHANDLE,
                      PageTable[index].dialogTemplate, nullptr);
}

std::array<HWND, PageCount> ReplacePagesWithRecorders() {
    std::array<HWND, PageCount> recorders{};
    for (std::size_t index = 0; index < PageCount; ++index) {
        recorders[index] = LoadRecordingPage(static_cast<PageIndex>(index));
        PageWindows[index] = recorders[index];
    }
    ClearReceived();
    OnRecordedCommand(nullptr);
    return recorders;
}

}  // namespace frame_test
