// The FAT Cache page: the disk cache of FAT drives. Its statement is not edited yet: the page
// shows its controls and answers only the rows that every page has. DID_OK keeps the page:
// nothing would recreate it.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpFATSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<2, AnswerOne>(window, message, mp1, mp2);
}
