// The HPFS Cache page: the HPFS file system line and its cache program. Its statements are not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpHPFSSettingsPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<10, DestroyThePage>(window, message, mp1, mp2);
}
