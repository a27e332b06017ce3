// The dialog-template reader on any text. A text that it refuses has a message that names a
// line of the text; a template that it reads is within the format's limits, and reads back the
// same when written out again in the format; line ends in CR LF read as line feeds do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/pm.h"
#include "platform/windows/dialog_template.h"

using tollvane::ControlKind;
using tollvane::ControlTemplate;
using tollvane::DialogTemplate;
using tollvane::fuzz::Broken;
using tollvane::fuzz::Escaped;

namespace {

// Feeds arbitrary bytes to the dialog-template reader and aborts through Broken at the first
// property that fails. A refused text only has its error message checked. An accepted one passes
// through CheckLimits, is turned back into text by Written, is parsed again and compared field by
// field with Same, and is finally parsed with its line ends changed. The tables pair each flag
// word with the style bits it stands for, and Written uses them to account for every bit of a
// style.
struct Flag {
    const char* name;
    ULONG style;
};

constexpr Flag kFrameFlags[] = {{"titlebar", FCF_TITLEBAR},     {"sysmenu", FCF_SYSMENU},
                                {"minbutton", FCF_MINBUTTON},   {"maxbutton", FCF_MAXBUTTON},
                                {"sizeborder", FCF_SIZEBORDER}, {"dlgborder", FCF_DLGBORDER}};

constexpr Flag kAnyControlFlags[] = {
    {"tabstop", WS_TABSTOP}, {"group", WS_GROUP}, {"disabled", WS_DISABLED}};

// Style bits are reused between control classes, so the words that explain them are looked up per
// kind. A new control kind needs a row in kKinds, or KindOf aborts on the first template that uses
// it.
struct KindFlags {
    ControlKind kind;
    const char* name;
    ULONG baseStyle;
    // Kinds with fewer than three flags leave the remaining entries zeroed, so their name is null
    // and must be tested before use.
    Flag flags[3];
};

constexpr KindFlags kKinds[] = {
    {ControlKind::Static,
     "static",
     SS_TEXT,
     {{"center", DT_CENTER}, {"right", DT_RIGHT}, {"vcenter", DT_VCENTER}}},
    {ControlKind::GroupBox, "groupbox", SS_GROUPBOX, {}},
    {ControlKind::Icon, "icon", SS_ICON, {}},
    {ControlKind::EntryField,
     "entry",
     ES_LEFT,
     {{"autoscroll", ES_AUTOSCROLL}, {"margin", ES_MARGIN}, {"readonly", ES_READONLY}}},
    {ControlKind::PushButton,
     "pushbutton",
     BS_PUSHBUTTON,
     {{"default", BS_DEFAULT}, {"help", BS_HELP}}},
    {ControlKind::CheckBox, "checkbox", BS_AUTOCHECKBOX, {}},
    {ControlKind::RadioButton, "radiobutton", BS_AUTORADIOBUTTON, {}},
    {ControlKind::ComboBox,
     "combobox",
     CBS_DROPDOWN,
     {{"autoscroll", ES_AUTOSCROLL}, {"margin", ES_MARGIN}, {"readonly", ES_READONLY}}},
    {ControlKind::ListBox, "listbox", 0, {{"difflines", LS_DIFFLINES}}},
    {ControlKind::Notebook,
     "notebook",
     0,
     {{"backpagesbr", BKS_BACKPAGESBR},
      {"majortabright", BKS_MAJORTABRIGHT},
      {"spiralbind", BKS_SPIRALBIND}}},
};

const KindFlags& KindOf(ControlKind kind) {
    for (const KindFlags& k : kKinds) {
        if (k.kind == kind) {
            return k;
        }
    }
    // Broken does not return, so no value is needed after the loop.
    Broken("a control has a known kind", std::to_string(static_cast<int>(kind)));
}

// Only the quote and the backslash are escaped, so a"b\c becomes "a\"b\\c"; every other byte is
// copied as it is.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string Rectangle(LONG x, LONG y, LONG cx, LONG cy) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(cx) + " " +
           std::to_string(cy);
}

// The template written out in the format; nullopt when a style bit has no flag that sets it,
// which would mean the reader made a control that no template can describe.
std::optional<std::string> Written(const DialogTemplate& dialog) {
    std::string text = "dialog " + std::to_string(dialog.id) + " " + Quoted(dialog.title) + " " +
                       Rectangle(dialog.x, dialog.y, dialog.cx, dialog.cy);
    ULONG frame = dialog.frameStyle;
    // Each bit that is found is cleared, so whatever remains after the loop has no word. The words
    // come out in table order, not in the order of the source text, which does no harm because the
    // templates are compared and not their texts.
    for (const Flag& flag : kFrameFlags) {
        if (frame & flag.style) {
            text += std::string(" ") + flag.name;
            frame &= ~flag.style;
        }
    }
    if (frame != 0) {
        return std::nullopt;
    }
    if (!dialog.font.empty()) {
        text += " font=" + Quoted(dialog.font);
    }
    text += "\n";
    for (const ControlTemplate& control : dialog.controls) {
        const KindFlags& kind = KindOf(control.kind);
        text += std::string("control ") + kind.name + " " + std::to_string(control.id) + " " +
                Rectangle(control.x, control.y, control.cx, control.cy) + " " +
                Quoted(control.text);
        ULONG style = control.style;
        // Visible is the unmarked state: the word is written when the bit is missing, and the bit
        // is cleared either way so that it does not count as left over.
        if (!(style & WS_VISIBLE)) {
            text += " hidden";
        }
        style &= ~WS_VISIBLE;
        // The comparison is with the whole mask, since a base style may have several bits and
        // finding just one of them is not enough. A base style of 0, as for the list box, always
        // passes.
        if ((style & kind.baseStyle) != kind.baseStyle) {
            return std::nullopt;
        }
        style &= ~kind.baseStyle;
        for (const Flag& flag : kAnyControlFlags) {
            if (style & flag.style) {
                text += std::string(" ") + flag.name;
                style &= ~flag.style;
            }
        }
        for (const Flag& flag : kind.flags) {
            if (flag.name != nullptr && (style & flag.style)) {
                text += std::string(" ") + flag.name;
                style &= ~flag.style;
            }
        }
        if (style != 0) {
            return std::nullopt;
        }
        // -1 stands for no limit, so the word is left out and the second reading has to arrive at
        // -1 again.
        if (control.textLimit != -1) {
            text += " limit=" + std::to_string(control.textLimit);
        }
        if (!control.font.empty()) {
            text += " font=" + Quoted(control.font);
        }
        // Unlike the fonts, the colour is written without quotes.
        if (!control.textColour.empty()) {
            text += " color=" + control.textColour;
        }
        text += "\n";
    }
    return text;
}

// A field added to the template has to be added here and in Written, or the round trip cannot
// notice that it was lost.
bool Same(const ControlTemplate& a, const ControlTemplate& b) {
    return a.kind == b.kind && a.id == b.id && a.x == b.x && a.y == b.y && a.cx == b.cx &&
           a.cy == b.cy && a.text == b.text && a.style == b.style && a.textLimit == b.textLimit &&
           a.font == b.font && a.textColour == b.textColour;
}

bool Same(const DialogTemplate& a, const DialogTemplate& b) {
    // The control counts are compared before the loop, which indexes both lists by the size of the
    // first.
    if (a.id != b.id || a.title != b.title || a.x != b.x || a.y != b.y || a.cx != b.cx ||
        a.cy != b.cy || a.frameStyle != b.frameStyle || a.font != b.font ||
        a.controls.size() != b.controls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        if (!Same(a.controls[i], b.controls[i])) {
            return false;
        }
    }
    return true;
}

bool InRange(LONG v, LONG low, LONG high) {
    return v >= low && v <= high;
}

// Both ends of each range are allowed. Positions may be negative but sizes may not, and a
// control's id may be -1 while a text limit is either -1 or at least 1.
void CheckLimits(const DialogTemplate& dialog, const std::string& text) {
    bool ok = dialog.id <= 65535 && InRange(dialog.x, -32768, 32767) &&
              InRange(dialog.y, -32768, 32767) && InRange(dialog.cx, 0, 32767) &&
              InRange(dialog.cy, 0, 32767);
    for (const ControlTemplate& c : dialog.controls) {
        ok = ok && InRange(c.id, -1, 65535) && InRange(c.x, -32768, 32767) &&
             InRange(c.y, -32768, 32767) && InRange(c.cx, 0, 32767) && InRange(c.cy, 0, 32767) &&
             (c.textLimit == -1 || InRange(c.textLimit, 1, 32767));
    }
    if (!ok) {
        Broken("a template read is within the format's limits", Escaped(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<DialogTemplate> dialog = tollvane::ParseDialogTemplate(text, &error);
    if (!dialog) {
        // Counting starts at 1 because the last line needs no line feed: "a\nb" has two lines, and
        // an empty text has one.
        std::size_t lines = 1;
        for (char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        // This one message is accepted without a line number.
        bool named = error == "the template has no dialog line";
        // The digit is checked first because std::stoul throws when it finds no number, and would
        // also accept leading blanks or a sign.
        if (error.rfind("line ", 0) == 0 && error.size() > 5 && error[5] >= '1' &&
            error[5] <= '9') {
            std::size_t number = std::stoul(error.substr(5));
            named = number >= 1 && number <= lines && error.find(": ") != std::string::npos;
        }
        if (!named) {
            Broken("a refused template's message names a line of it",
                   Escaped(text) + "\n  message " + Escaped(error));
        }
        return 0;
    }
    CheckLimits(*dialog, text);

    std::optional<std::string> written = Written(*dialog);
    if (!written) {
        Broken("every style a template gives has its flag", Escaped(text));
    }
    std::string again;
    std::optional<DialogTemplate> reread = tollvane::ParseDialogTemplate(*written, &again);
    // The second reading is tested for a value before it is dereferenced. If it was refused, its
    // message in again goes into the report.
    if (!reread || !Same(*dialog, *reread)) {
        Broken("a template written out again reads back the same",
               Escaped(text) + "\n  written " + Escaped(*written) + "\n  " + Escaped(again));
    }

    // Texts that already hold a carriage return are left out, since expanding their line feeds
    // would turn CR LF into CR CR LF, a different input.
    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        for (char c : text) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        std::optional<DialogTemplate> fromCrlf = tollvane::ParseDialogTemplate(crlf, nullptr);
        if (!fromCrlf || !Same(*dialog, *fromCrlf)) {
            Broken("line ends in CR LF read as line feeds do", Escaped(text));
        }
    }
    return 0;
}
