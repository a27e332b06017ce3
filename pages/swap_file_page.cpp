// The SwapFile page: where the swap file lies and how large it may grow. Its statement is not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "pages/pages.h"
#include "pages/standard_rows.h"

MRESULT wpSwapFilePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PlaceholderPage<4, DestroyThePage>(window, message, mp1, mp2);
}
