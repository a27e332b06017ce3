// The System page: buffers, prompt, protect-only mode, disk priority, keys and the delete
// directory. Its statements are not edited yet: the page shows its controls and answers only
// the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<7, DestroyThePage>(window, message, mp1, mp2);
}
