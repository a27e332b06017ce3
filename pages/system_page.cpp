// The System page: buffers, prompt, protect-only mode, disk priority, keys and the delete
// directory. Its statements are not edited yet: the page shows its controls and answers only
// the rows that every page has.

#include "kit/page_procedure.h"
#include "pages/pages.h"

namespace {

const PageRows Rows = {7, DestroyThePage};

}  // namespace

MRESULT wpSystemPage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure<Rows>(window, message, mp1, mp2);
}
