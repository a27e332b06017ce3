#include "app/boot_check_status.h"

#include "check/boot_check.h"
#include "dialogs/boot_check_dialog.h"

void ShowBootCheckStatus(HWND frame) {
    // The status line tells only the verdict: the findings' texts are made for the dialog.
    ShowBootCheckVerdict(frame, tollvane::check::FindingDetail::ForVerdict);
}

MRESULT OpenBootCheck(HWND frame, ULONG, MPARAM, MPARAM) {
    // The list and the status line always tell the same.
    RunBootCheckDialog(frame, ShowBootCheckVerdict(frame, tollvane::check::FindingDetail::Whole));
    return 0;
}
