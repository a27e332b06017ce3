// The FAT Cache page: the disk cache of FAT drives. Its statement is not edited yet: the page
// shows its controls and answers only the rows that every page has. DID_OK keeps the page:
// nothing would recreate it.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {2, AnswerOne};

}  // namespace

MRESULT wpFATSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
