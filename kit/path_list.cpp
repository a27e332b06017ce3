/*
 * Converts between a value with ';' between its elements and the rows of a list control. Loading
 * splits the value and inserts the elements in order, while joining closes every element it keeps
 * with ';'.
 */
#include "kit/path_list.h"

#include "kit/controls.h"
#include "kit/text_helpers.h"

std::vector<std::string> SplitPathList(const std::string& value) {
    std::vector<std::string> elements;
    std::size_t scan = 0;
    for (std::size_t semicolon = value.find(';'); semicolon != std::string::npos;
         semicolon = value.find(';', scan)) {
        std::string element = value.substr(scan, semicolon - scan);
        elements.push_back(TrimBlanks(element));
        scan = semicolon + 1;
    }
    std::string rest = value.substr(scan);
    // TrimBlanks strips `rest` in place, so the text pushed below is already trimmed. "A; B" gives
    // "A" and "B"; "A;" leaves nothing here and adds no element.
    if (!TrimBlanks(rest).empty()) {
        elements.push_back(rest);
    }
    return elements;
}

std::string JoinPathList(const std::vector<std::string>& elements) {
    std::string value;
    for (const std::string& element : elements) {
        if (!element.empty()) {
            value += element;
            value += ';';
        }
    }
    return value;
}

SHORT LoadPathList(HWND page, ULONG list, const std::string& value) {
    DeleteAllItems(page, list);
    for (const std::string& element : SplitPathList(value)) {
        InsertItem(page, list, LIT_END, element);
    }
    const SHORT count = ItemCount(page, list);
    if (count > 0) {
        SelectItem(page, list, 0);
    }
    return count;
}

void RemoveSelectedElement(HWND page, ULONG list) {
    const SHORT selected = SelectedItem(page, list);
    if (selected == LIT_NONE) {
        return;
    }
    // The same index now names the element that followed. After the last one is removed there is
    // none, and nothing gets selected.
    if (selected < DeleteItem(page, list, selected)) {
        SelectItem(page, list, selected);
    }
}
