#pragma once
// Dialog templates: the windows that the program loads by number, read from the built-in
// template files (docs/templates.md).

#include <optional>
#include <string>
#include <vector>

#include "platform/os2_types.h"

namespace tollvane {

enum class ControlKind {
    Static,
    GroupBox,
    Icon,
    EntryField,
    PushButton,
    CheckBox,
    RadioButton,
    ComboBox,
    ListBox,
    Notebook
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    LONG id = -1;  // -1: the control has no id
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::string text;
    ULONG style = 0;         // WS_*, BS_*, ES_*, DT_*, BKS_* bits of platform/pm.h
    LONG textLimit = -1;     // -1: the class default
    std::string font;        // "" for the dialog's font, else "8.Helv"
    std::string textColour;  // "" for the default
};

struct DialogTemplate {
    ULONG id = 0;
    std::string title;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG frameStyle = 0;  // FCF_* bits
    std::string font;      // "10.Helv"
    std::vector<ControlTemplate> controls;
};

// Parses a template text; nullopt, with a message in `error`, when it is malformed.
std::optional<DialogTemplate> ParseDialogTemplate(const std::string& text, std::string* error);

// The built-in template `id` (resources/templates/<id>.dlg), or nullopt when there is none.
std::optional<DialogTemplate> LoadDialogTemplate(ULONG id);

}  // namespace tollvane
