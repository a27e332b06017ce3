// The About page: the product's name, version and icon, with nothing the user can change.
// DID_OK keeps the page: nothing would recreate it, and the notebook would lose its tab.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {12, AnswerOne};

}  // namespace

MRESULT wpAboutPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
