#pragma once
// Where the window system finds a dialog template by number: first among the templates that a
// test registered, then among the built-in ones.

#include <optional>

#include "platform/windows/dialog_template.h"

namespace tollvane {

// Makes `dialogTemplate` the template of its number, ahead of a built-in one of that number, so
// that a test can load dialogs of its own making.
void RegisterTestTemplate(DialogTemplate dialogTemplate);

// Forgets every registered template.
void ClearTestTemplates();

// The template `id`: a registered one, else the built-in one, else nullopt.
std::optional<DialogTemplate> FindDialogTemplate(ULONG id);

}  // namespace tollvane
