// The DOS Settings page: the DOS sessions' statements of CONFIG.SYS and AUTOEXEC.BAT. They are
// not edited yet: the page shows its controls and answers only the rows that every page has.
// DID_OK keeps the page: nothing would recreate it.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {9, AnswerOne};

}  // namespace

MRESULT wpDOSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
