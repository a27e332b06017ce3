// The Startup page: the objects that the desktop starts and restores. Its statements are not
// edited yet: the page shows its controls and answers only the rows that every page has.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {3, DestroyThePage};

}  // namespace

MRESULT wpStartupPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
