/*
 * Implements the item list and the single selection that list boxes and combo boxes share.
 * ListProcedure unpacks the LM_ messages and passes them to one helper each. The helpers keep
 * `selected` either at LIT_NONE or at the index of an existing item, so inserting and deleting
 * must move it along with its item.
 */
#include "platform/pm.h"
#include "platform/windows/controls.h"

namespace tollvane {

namespace {

LONG ItemCount(const Window& list) {
    return static_cast<LONG>(list.items.size());
}

bool IsItem(const Window& list, LONG index) {
    return index >= 0 && index < ItemCount(list);
}

MRESULT InsertItem(Window& list, SHORT index, const std::string* text) {
    // LIT_END (the same value as LIT_NONE) and any index past the end append.
    const LONG at = (index < 0 || index > ItemCount(list)) ? ItemCount(list) : index;
    list.items.insert(list.items.begin() + at, text != nullptr ? *text : std::string());
    // The selection belongs to its item, which has moved down by one.
    if (list.selected >= at) {
        // With item 2 selected, an insertion at 1 makes it 3. LIT_NONE is negative and `at` is
        // not, so an empty selection stays empty.
        ++list.selected;
    }
    NotifyChanged(list.handle, WindowChange::Items);
    return at;
}

// Returns the number of items left; for an index that names no item, that is the unchanged count.
MRESULT DeleteItem(Window& list, SHORT index) {
    if (!IsItem(list, index)) {
        return ItemCount(list);
    }
    list.items.erase(list.items.begin() + index);
    NotifyChanged(list.handle, WindowChange::Items);
    if (list.selected == index) {
        list.selected = LIT_NONE;
        NotifyChanged(list.handle, WindowChange::Selection);
    } else if (list.selected > index) {
        // The same item stays selected under a lower number: with 3 selected, deleting 1 gives 2.
        // That is no new selection, so no Selection notice goes out.
        --list.selected;
    }
    return ItemCount(list);
}

MRESULT DeleteAll(Window& list) {
    list.items.clear();
    NotifyChanged(list.handle, WindowChange::Items);
    // The selection is reported only if there was one to lose.
    if (list.selected != LIT_NONE) {
        list.selected = LIT_NONE;
        NotifyChanged(list.handle, WindowChange::Selection);
    }
    return TRUE;
}

// With item 4 selected, asking behind 2 gives 4 and asking behind 4 gives LIT_NONE, so a loop that
// passes each answer back in comes to an end.
MRESULT QuerySelection(const Window& list, SHORT after) {
    // One item at most is selected: LIT_FIRST asks for it, an index for one behind that index.
    if (list.selected == LIT_NONE || (after != LIT_FIRST && list.selected <= after)) {
        return MRFROMSHORT(LIT_NONE);
    }
    return list.selected;
}

MRESULT QueryItemText(const Window& list, SHORT index, USHORT size, std::string* text) {
    if (text == nullptr) {
        return 0;
    }
    text->clear();
    // `size` counts a place for a closing zero, so 10 gives at most 9 characters. Size 0 must be
    // stopped here, because 0 - 1u wraps to a huge number and would copy the whole text.
    if (!IsItem(list, index) || size == 0) {
        return 0;
    }
    *text = list.items[static_cast<size_t>(index)].substr(0, size - 1u);
    return static_cast<MRESULT>(text->size());
}

}  // namespace

// Returns false only for an index that names no item. Deselecting with LIT_NONE clears whatever is
// selected; deselecting an item that is not the selected one succeeds and changes nothing.
bool SelectListItem(Window& list, LONG index, bool select) {
    if (!select) {
        if (index != LIT_NONE && !IsItem(list, index)) {
            return false;
        }
        if (list.selected != LIT_NONE && (index == LIT_NONE || index == list.selected)) {
            list.selected = LIT_NONE;
            NotifyChanged(list.handle, WindowChange::Selection);
        }
        return true;
    }
    if (!IsItem(list, index)) {
        return false;
    }
    if (list.selected != index) {
        list.selected = index;
        NotifyChanged(list.handle, WindowChange::Selection);
    }
    // Done even when the item was selected already, so that choosing it again replaces a text
    // typed in the meantime.
    if (list.control == ControlKind::ComboBox) {
        SetWindowTextState(list, list.items[static_cast<size_t>(index)]);
    }
    return true;
}

MRESULT ListProcedure(Window& list, ULONG message, MPARAM mp1, MPARAM mp2) {
    // The 16 bits are read as signed, so that 0xFFFF becomes -1 and the negative LIT_ values are
    // recognised; plain indexes therefore end at 32767.
    const auto index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (message) {
        case LM_QUERYITEMCOUNT:
            return ItemCount(list);
        case LM_INSERTITEM:
            return InsertItem(list, index, static_cast<const std::string*>(PVOIDFROMMP(mp2)));
        case LM_DELETEITEM:
            return DeleteItem(list, index);
        case LM_DELETEALL:
            return DeleteAll(list);
        case LM_SELECTITEM:
            return SelectListItem(list, index, mp2 != 0) ? TRUE : FALSE;
        case LM_QUERYSELECTION:
            return QuerySelection(list, index);
        case LM_QUERYITEMTEXT:
            return QueryItemText(list, index, SHORT2FROMMP(mp1),
                                 static_cast<std::string*>(PVOIDFROMMP(mp2)));
        default:
            return 0;
    }
}

}  // namespace tollvane
