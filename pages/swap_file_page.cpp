// The SwapFile page: where the swap file lies and how large it may grow. Its statement is not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {4, DestroyThePage};

}  // namespace

MRESULT wpSwapFilePage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
