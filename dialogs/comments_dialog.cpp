// The Insert comments dialog: after a Save that changed a file, a dated remark for the top of
// each file it changed. The Sample group shows, as the user types, each line as it will stand
// at the top of its file.

#include "dialogs/comments_dialog.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "kit/controls.h"
#include "kit/dispatch.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"

namespace {

constexpr ULONG ID_CONFIG_COMMENT = 3;
constexpr ULONG ID_AUTOEXEC_COMMENT = 4;
constexpr ULONG ID_CONFIG_SAMPLE = 5;
constexpr ULONG ID_AUTOEXEC_SAMPLE = 6;
constexpr USHORT COMMENT_LIMIT = 60;
constexpr LONG COMMENT_READ_SIZE = 80;
constexpr USHORT COMMENTS_HELP_PANEL = 15;

// The remark that opens a comment line, filled with month, day, year, hour and minute of the
// local date and time; the minute always has two digits ("REM * 7/3/1993, 9:05 -- ").
struct RemarkFormats {
    const char* minuteFrom10;
    const char* minuteBelow10;
};
// AUTOEXEC.BAT's remark is silenced with an at sign, so that the batch file does not echo it.
constexpr RemarkFormats ConfigRemark = {"REM * %d/%d/%d, %u:%u -- ", "REM * %d/%d/%d, %u:0%u -- "};
constexpr RemarkFormats AutoexecRemark = {"@REM * %d/%d/%d, %u:%u -- ",
                                          "@REM * %d/%d/%d, %u:0%u -- "};

std::string CommentLine(const RemarkFormats& formats, const std::string& comment) {
    DATETIME now;
    DosGetDateTime(&now);
    const char* format = now.minutes < 10 ? formats.minuteBelow10 : formats.minuteFrom10;
    char remark[100];
    std::snprintf(remark, sizeof remark, format, static_cast<int>(now.month),
                  static_cast<int>(now.day), static_cast<int>(now.year),
                  static_cast<unsigned>(now.hours), static_cast<unsigned>(now.minutes));
    return remark + comment;
}

// The sample of field `id`: the line that OK would insert, or why it inserts none.
void ShowSample(HWND window, ULONG id, ULONG sample, const RemarkFormats& formats) {
    const std::string comment = WinQueryDlgItemText(window, id, COMMENT_READ_SIZE);
    if (!IsControlEnabled(window, id)) {
        SetFieldText(window, sample, "(none: this Save left the file as it was)");
    } else if (comment.empty()) {
        SetFieldText(window, sample, "(none while the comment is empty)");
    } else {
        SetFieldText(window, sample, CommentLine(formats, comment));
    }
}

void ShowSamples(HWND window) {
    ShowSample(window, ID_CONFIG_COMMENT, ID_CONFIG_SAMPLE, ConfigRemark);
    ShowSample(window, ID_AUTOEXEC_COMMENT, ID_AUTOEXEC_SAMPLE, AutoexecRemark);
}

// Puts the comment typed in field `id`, if any, as a new first line of `file`. False when the
// file could not be changed.
bool InsertComment(HWND window, ULONG id, const RemarkFormats& formats, const std::string& file,
                   const std::string& temp) {
    const std::string comment = WinQueryDlgItemText(window, id, COMMENT_READ_SIZE);
    if (comment.empty() || !IsControlEnabled(window, id)) {
        return true;
    }
    return PrependLine(file, temp, "", CommentLine(formats, comment)).empty();
}

// The files that the Save changed arrive as the dialog's creation data; a field of a file it
// did not change is left out (disabled), so that a comment goes only where a Save wrote.
MRESULT LimitFields(HWND window, ULONG, MPARAM, MPARAM mp2) {
    SetTextLimit(window, ID_CONFIG_COMMENT, COMMENT_LIMIT);
    SetTextLimit(window, ID_AUTOEXEC_COMMENT, COMMENT_LIMIT);
    if (const auto* files = static_cast<const CommentedFiles*>(PVOIDFROMMP(mp2))) {
        EnableControl(window, ID_CONFIG_COMMENT, files->config);
        EnableControl(window, ID_AUTOEXEC_COMMENT, files->autoexec);
        if (!files->config && files->autoexec) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(window, ID_AUTOEXEC_COMMENT));
        }
    }
    ShowSamples(window);
    return 0;
}

// A comment typed: its sample follows.
MRESULT Control(HWND window, ULONG, MPARAM mp1, MPARAM) {
    const USHORT from = SHORT1FROMMP(mp1);
    if (SHORT2FROMMP(mp1) == EN_CHANGE &&
        (from == ID_CONFIG_COMMENT || from == ID_AUTOEXEC_COMMENT)) {
        ShowSamples(window);
    }
    return 0;
}

// Asks the help manager directly: when the panel cannot be shown, nothing is reported.
MRESULT Help(HWND, ULONG, MPARAM, MPARAM) {
    WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROMSHORT(COMMENTS_HELP_PANEL),
               MPFROMSHORT(static_cast<USHORT>(HM_RESOURCEID)));
    return 0;
}

// OK: a failure leaves the dialog open with both fields as typed; a CONFIG.SYS line already
// inserted stays, and a CONFIG.SYS failure stops before AUTOEXEC.BAT is touched.
MRESULT Insert(HWND window, ULONG, MPARAM, MPARAM) {
    if (!InsertComment(window, ID_CONFIG_COMMENT, ConfigRemark, ConfigFile, ConfigTemp)) {
        ShowErrorBox(window, "Unable to insert comments in CONFIG.SYS file.");
        return 0;
    }
    if (!InsertComment(window, ID_AUTOEXEC_COMMENT, AutoexecRemark, AutoexecFile, AutoexecTemp)) {
        ShowErrorBox(window, "Unable to insert comments in AUTOEXEC.BAT file.");
        return 0;
    }
    WinDismissDlg(window, 1);
    return 1;
}

MRESULT Cancel(HWND window, ULONG, MPARAM, MPARAM) {
    WinDismissDlg(window, 0);
    return 1;
}

const CommandRow CommandTable[] = {
    {DID_OK, Insert},
    {DID_CANCEL, Cancel},
    {0, nullptr},
};

const MessageRow MessageTable[] = {
    {WM_INITDLG, LimitFields},
    {WM_HELP, Help},
    {WM_CONTROL, Control},
    {WM_COMMAND, CommandDispatcher<CommandTable>},
    {0, nullptr},
};

}  // namespace

ULONG RunCommentsDialog(HWND owner, CommentedFiles files) {
    return WinDlgBox(HWND_DESKTOP, owner, CommentsDlgProc, NULLHANDLE, COMMENTS_DIALOG_TEMPLATE,
                     &files);
}

MRESULT CommentsDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return DispatchMessage(MessageTable, window, message, mp1, mp2);
}
