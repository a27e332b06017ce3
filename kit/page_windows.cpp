/*
 * Holds the one table of page windows, whose entries all start as null handles.
 */
#include "kit/page_windows.h"

std::array<HWND, PageCount> PageWindows{};
