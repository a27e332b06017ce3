/*
 * Turns calls on a dialog's controls into window messages, and the packed replies back into C++
 * values. The list functions pack an index with IndexParam where one is needed, go through Send
 * and unpack a numeric answer with ShortReply, while item text travels as a pointer to a
 * std::string. Nothing is cached here: the control itself holds the state.
 */
#include "kit/controls.h"

#include <limits>

namespace {

// The longest item text a list can be asked for: far more than any statement's element.
constexpr USHORT kItemTextMax = 0xFFFF;

MRESULT Send(HWND dialog, ULONG id, ULONG message, MPARAM mp1, MPARAM mp2) {
    return WinSendDlgItemMsg(dialog, id, message, mp1, mp2);
}

// The cast to USHORT keeps the 16 bits of a negative index: -1 travels as 0xFFFF, and ShortReply
// turns such a reply back into -1.
MPARAM IndexParam(SHORT index) {
    return MPFROMSHORT(static_cast<USHORT>(index));
}

SHORT ShortReply(MRESULT reply) {
    return static_cast<SHORT>(SHORT1FROMMP(reply));
}

}  // namespace

std::string FieldText(HWND dialog, ULONG id) {
    return WinQueryDlgItemText(dialog, id, std::numeric_limits<LONG>::max());
}

void SetFieldText(HWND dialog, ULONG id, const std::string& text) {
    WinSetDlgItemText(dialog, id, text);
}

void SetTextLimit(HWND dialog, ULONG id, USHORT limit) {
    Send(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(limit), MPVOID);
}

bool IsChecked(HWND dialog, ULONG id) {
    return Send(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID) != 0;
}

void SetCheck(HWND dialog, ULONG id, bool checked) {
    Send(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
}

void EnableControl(HWND dialog, ULONG id, bool enabled) {
    WinEnableWindow(WinWindowFromID(dialog, id), enabled ? TRUE : FALSE);
}

bool IsControlEnabled(HWND dialog, ULONG id) {
    return WinIsWindowEnabled(WinWindowFromID(dialog, id)) != FALSE;
}

SHORT ItemCount(HWND dialog, ULONG list) {
    return ShortReply(Send(dialog, list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
}

SHORT SelectedItem(HWND dialog, ULONG list) {
    // LIT_FIRST starts the search at the top, so a list with several selected items answers the
    // lowest index.
    return ShortReply(Send(dialog, list, LM_QUERYSELECTION, IndexParam(LIT_FIRST), MPVOID));
}

std::string ItemText(HWND dialog, ULONG list, SHORT index) {
    std::string text;
    // The text comes back through the pointer, not the reply; it stays empty when the control
    // writes nothing.
    Send(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), kItemTextMax),
         MPFROMP(&text));
    return text;
}

std::vector<std::string> ListItems(HWND dialog, ULONG list) {
    std::vector<std::string> items;
    // Counted once, so the list must not change during the loop; a zero or negative count gives an
    // empty vector.
    const SHORT count = ItemCount(dialog, list);
    for (SHORT index = 0; index < count; ++index) {
        items.push_back(ItemText(dialog, list, index));
    }
    return items;
}

SHORT InsertItem(HWND dialog, ULONG list, SHORT index, const std::string& text) {
    return ShortReply(Send(dialog, list, LM_INSERTITEM, IndexParam(index), MPFROMP(&text)));
}

SHORT DeleteItem(HWND dialog, ULONG list, SHORT index) {
    return ShortReply(Send(dialog, list, LM_DELETEITEM, IndexParam(index), MPVOID));
}

void DeleteAllItems(HWND dialog, ULONG list) {
    Send(dialog, list, LM_DELETEALL, MPVOID, MPVOID);
}

void SelectItem(HWND dialog, ULONG list, SHORT index) {
    Send(dialog, list, LM_SELECTITEM, IndexParam(index), MPFROMLONG(TRUE));
}
