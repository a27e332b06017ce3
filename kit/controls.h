#pragma once
// Typed access to the controls of a dialog or page, by control id: entry fields read whole,
// check boxes and radio buttons, enabling, and the items of list and combo boxes. Every page
// and dialog goes through these rather than sending the control messages itself.

#include <string>
#include <vector>

#include "platform/pm.h"

// The whole text of the control: a value is never cut on its way from a field to a file.
std::string FieldText(HWND dialog, ULONG id);
void SetFieldText(HWND dialog, ULONG id, const std::string& text);
// The most characters the user can type into an entry field or a combo box's field.
void SetTextLimit(HWND dialog, ULONG id, USHORT limit);

bool IsChecked(HWND dialog, ULONG id);
void SetCheck(HWND dialog, ULONG id, bool checked);

void EnableControl(HWND dialog, ULONG id, bool enabled);
bool IsControlEnabled(HWND dialog, ULONG id);

// Lists and combo boxes. An index counts from 0; LIT_NONE when nothing is selected.
SHORT ItemCount(HWND dialog, ULONG list);
SHORT SelectedItem(HWND dialog, ULONG list);
std::string ItemText(HWND dialog, ULONG list, SHORT index);
std::vector<std::string> ListItems(HWND dialog, ULONG list);
// Inserts `text` at `index` (LIT_END: at the end); the index it got.
SHORT InsertItem(HWND dialog, ULONG list, SHORT index, const std::string& text);
// Removes the item; the number of items left.
SHORT DeleteItem(HWND dialog, ULONG list, SHORT index);
void DeleteAllItems(HWND dialog, ULONG list);
void SelectItem(HWND dialog, ULONG list, SHORT index);
