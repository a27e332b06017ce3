#pragma once
// A search path as a list of directories: the value of a PATH statement taken apart into its
// elements, and put together again. Shared by the pages that show a search path in a list.

#include <string>
#include <vector>

#include "platform/pm.h"

// The elements of `value`. Each element closed by ';' is one element, stripped of blanks and
// tabs, also when nothing stands between two ';'. Text behind the last ';' becomes a last
// element too, so that the next Save keeps it. Elements are never cut, however long.
std::vector<std::string> SplitPathList(const std::string& value);

// The elements as one value, each closed by ';'; empty elements are left out.
std::string JoinPathList(const std::vector<std::string>& elements);

// Fills the list or combo box `list` with the elements of `value`, replacing what it held, and
// selects the first one. The number of elements.
SHORT LoadPathList(HWND page, ULONG list, const std::string& value);

// Removes the selected element of `list`; the one that moves into its place becomes selected.
// Nothing happens when no element is selected.
void RemoveSelectedElement(HWND page, ULONG list);
