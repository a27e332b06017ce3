#include "app/boot_check_status.h"

#include "check/boot_check.h"
#include "check/check_texts.h"
#include "dialogs/boot_check_dialog.h"
#include "kit/command_ids.h"
#include "kit/file_settings.h"

namespace {

using tollvane::check::BootCheck;

// The files as they are now: they may have changed on the disk since the last look.
BootCheck CheckNow(tollvane::check::FindingDetail detail) {
    return tollvane::check::CheckBootFiles(ConfigFile, AutoexecFile, detail);
}

void ShowVerdict(HWND frame, const BootCheck& result) {
    TvSetStatusText(frame, TVSL_CHECK, tollvane::check::VerdictText(result));
    TvSetStatusButton(frame, TVSL_CHECK, CMD_BOOT_CHECK, "~Check...");
}

}  // namespace

void ShowBootCheckStatus(HWND frame) {
    // The status line tells only the verdict: the findings' texts are made for the dialog.
    ShowVerdict(frame, CheckNow(tollvane::check::FindingDetail::ForVerdict));
}

MRESULT OpenBootCheck(HWND frame, ULONG, MPARAM, MPARAM) {
    // The list and the status line always tell the same.
    const BootCheck result = CheckNow(tollvane::check::FindingDetail::Whole);
    ShowVerdict(frame, result);
    RunBootCheckDialog(frame, result);
    return 0;
}
