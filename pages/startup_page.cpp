// The Startup page: the objects that the desktop starts and restores. Its statements are not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpStartupPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<3, DestroyThePage>(window, message, mp1, mp2);
}
