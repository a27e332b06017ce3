/*
 * Stands in for the real pages with windows from the same templates whose procedure logs
 * WM_COMMAND and WM_HELP. All recorders append to one log that outlives a test;
 * ReplacePagesWithRecorders empties it after filling PageWindows, so a test that loads recorders
 * singly must call ClearReceived itself.
 */
#include "tests/app/page_recorder.h"

#include "kit/dispatch.h"

namespace frame_test {

namespace {

std::vector<ReceivedMessage>& Log() {
    static std::vector<ReceivedMessage> log;
    return log;
}

MRESULT Record(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    Log().push_back({window, message, mp1, mp2});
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

HWND LoadRecordingPage(PageIndex index) {
    return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingPage, NULLHANDLE,
                      PageTable[index].dialogTemplate, nullptr);
}

std::array<HWND, PageCount> ReplacePagesWithRecorders() {
    std::array<HWND, PageCount> recorders{};
    for (std::size_t index = 0; index < PageCount; ++index) {
        recorders[index] = LoadRecordingPage(static_cast<PageIndex>(index));
        // Only the entry changes: the real page stays alive and attached to the notebook.
        PageWindows[index] = recorders[index];
    }
    ClearReceived();
    return recorders;
}

}  // namespace frame_test
