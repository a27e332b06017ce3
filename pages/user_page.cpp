// The User Settings page: the files that the program edits and its own preferences. They are
// not edited yet: the page shows its controls and answers only the rows that every page has.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {11, DestroyThePage};

}  // namespace

MRESULT wpUserPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
