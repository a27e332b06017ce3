// The User Settings page: the files that the program edits and its own preferences. They are
// not edited yet: the page shows its controls and answers only the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpUserPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<11, DestroyThePage>(window, message, mp1, mp2);
}
