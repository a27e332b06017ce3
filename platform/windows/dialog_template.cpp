// Reads the dialog template files (docs/templates.md) into DialogTemplate records. The reader is
// strict: a template that the program ships must describe its windows exactly, so every line
// that it cannot read completely is refused with its line number instead of being half applied.

#include "platform/windows/dialog_template.h"

#include <charconv>
#include <set>
#include <string_view>

#include "platform/pm.h"
#include "resources/embedded.h"

namespace tollvane {
namespace {

// Bounds for X and Y. CX and CY share the upper bound but start at 0, so a negative size is
// refused.
constexpr LONG kMinCoordinate = -32768;
constexpr LONG kMaxCoordinate = 32767;
// Highest id on both kinds of line. A control line also accepts -1, for a control without an id,
// while a dialog line starts at 0.
constexpr LONG kMaxControlId = 65535;
constexpr LONG kMaxTextLimit = 32767;

// One word of a line: a bare word ("tabstop", "limit=60"), a text in quotes ("~Save"), or a
// bare word directly followed by a text (font="8.Helv": word "font=", text "8.Helv").
struct Token {
    std::string word;
    // True even for an empty text, so "" can be told from a token that has no text at all.
    bool quoted = false;
    std::string text;
};

// Why a line could not be read; the caller adds the line number.
struct LineError {
    std::string message;
};

// Built up in place: g++ 12 at -O3 warns falsely (restrict) of a quote character added in front
// of a temporary string.
std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

std::string Describe(const Token& token) {
    return token.quoted ? token.word + Quote(token.text) : Quote(token.word);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits a line into its words. A text runs from its opening to its closing quote, with \" for
// a quote and \\ for a backslash inside it, and must be followed by a blank or the line end.
std::optional<std::vector<Token>> SplitLine(std::string_view line, LineError* failure) {
    // On failure the message is set and nothing is returned, so words split before the bad one are
    // dropped too. A line of blanks gives an empty list, not a failure.
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        // A token runs to the next blank outside quotes. For font="10.Helv" the loop first
        // collects the word font= and then, at the quote, the text 10.Helv; blanks inside the
        // quotes go into the text and do not end the token.
        while (i < line.size() && !IsBlank(line[i])) {
            if (line[i] != '"') {
                token.word += line[i++];
                continue;
            }
            ++i;  // the opening quote
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character has nothing to escape; leaving the loop
                    // with closed still false reports it as a missing closing quote and avoids
                    // reading past the line.
                    if (i == line.size()) {
                        break;
                    }
                    char escaped = line[i++];
                    if (escaped != '"' && escaped != '\\') {
                        failure->message = "unknown escape \\" + std::string(1, escaped) +
                                           " in a text (only \\\" and \\\\ are known)";
                        return std::nullopt;
                    }
                    // Only the escaped character is kept, and since the test for a closing quote
                    // has already been passed, an escaped quote cannot end the text.
                    c = escaped;
                }
                token.text += c;
            }
            if (!closed) {
                failure->message = "a text has no closing quote";
                return std::nullopt;
            }
            token.quoted = true;
            // Because a blank or the line end must follow, a token holds at most one text and the
            // text is its last part. Both "a"b and "a""b" are refused here.
            if (i < line.size() && !IsBlank(line[i])) {
                failure->message = "a text is followed by " + Quote(line.substr(i, 1)) +
                                   " without a blank between them";
                return std::nullopt;
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Reads the token at `index` as a whole number within [low, high]; `what` names it in messages.
std::optional<LONG> ReadNumber(const std::vector<Token>& tokens, size_t index, const char* what,
                               LONG low, LONG high, LineError* failure) {
    // A line that is too short is noticed here, so callers can ask for fixed positions without
    // checking the token count first.
    if (index >= tokens.size()) {
        failure->message = std::string("missing ") + what;
        return std::nullopt;
    }
    const Token& token = tokens[index];
    long long value = 0;
    const char* first = token.word.data();
    const char* last = first + token.word.size();
    // from_chars skips no blanks and takes a minus sign but no plus sign. It stops at the first
    // character that does not fit, so 12x leaves end before last and is refused below.
    auto [end, status] = std::from_chars(first, last, value);
    // A number too large for long long also fails through status, so it is reported as not being a
    // number, before the range is looked at.
    if (token.quoted || token.word.empty() || status != std::errc() || end != last) {
        failure->message = std::string(what) + " is not a number: " + Describe(token);
        return std::nullopt;
    }
    if (value < low || value > high) {
        failure->message = std::string(what) + " " + token.word + " is out of range (" +
                           std::to_string(low) + " to " + std::to_string(high) + ")";
        return std::nullopt;
    }
    // The range check comes before this cast, so the value already lies within bounds that are
    // LONG themselves and is not cut short.
    return static_cast<LONG>(value);
}

// Reads the token at `index` as a text in quotes.
std::optional<std::string> ReadText(const std::vector<Token>& tokens, size_t index,
                                    const char* what, LineError* failure) {
    if (index >= tokens.size()) {
        failure->message = std::string("missing ") + what;
        return std::nullopt;
    }
    const Token& token = tokens[index];
    // The word must be empty as well as the text quoted; otherwise title="Save" would pass as the
    // plain text Save.
    if (!token.quoted || !token.word.empty()) {
        failure->message = std::string(what) + " must be a text in quotes, not " + Describe(token);
        return std::nullopt;
    }
    return token.text;
}

// The x, y, cx and cy that follow the id on both kinds of line.
bool ReadRectangle(const std::vector<Token>& tokens, size_t index, LONG* x, LONG* y, LONG* cx,
                   LONG* cy, LineError* failure) {
    // The four values are read into locals and stored together at the end, so a failure at any of
    // them leaves the caller's fields unchanged.
    auto rx = ReadNumber(tokens, index, "X", kMinCoordinate, kMaxCoordinate, failure);
    if (!rx) {
        return false;
    }
    auto ry = ReadNumber(tokens, index + 1, "Y", kMinCoordinate, kMaxCoordinate, failure);
    if (!ry) {
        return false;
    }
    auto rcx = ReadNumber(tokens, index + 2, "CX", 0, kMaxCoordinate, failure);
    if (!rcx) {
        return false;
    }
    auto rcy = ReadNumber(tokens, index + 3, "CY", 0, kMaxCoordinate, failure);
    if (!rcy) {
        return false;
    }
    *x = *rx;
    *y = *ry;
    *cx = *rcx;
    *cy = *rcy;
    return true;
}

// A font is written as points, a dot and the face name: "10.Helv".
bool IsFontName(std::string_view font) {
    // The first dot divides the name, so further dots belong to the face. In "10.Helv" it is at
    // index 2, and the two characters before it must be digits; ".Helv", "10" and "10." are all
    // refused.
    size_t dot = font.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == font.size()) {
        return false;
    }
    for (size_t i = 0; i < dot; ++i) {
        if (font[i] < '0' || font[i] > '9') {
            return false;
        }
    }
    return true;
}

// Reads font="..." into `font`.
bool ReadFontFlag(const Token& token, std::string* font, LineError* failure) {
    // Callers choose this reader by the flag's name alone, so a bare font and an unquoted
    // font=10.Helv arrive here too and are refused with a hint.
    if (!token.quoted || token.word != "font=") {
        failure->message = "font needs a text in quotes, as font=\"10.Helv\"";
        return false;
    }
    if (!IsFontName(token.text)) {
        failure->message = "font " + Quote(token.text) + " is not points.face, as \"10.Helv\"";
        return false;
    }
    *font = token.text;
    return true;
}

// The bit of a control kind in a set of kinds.
constexpr unsigned KindBit(ControlKind kind) {
    // The position of the kind in ControlKind is the bit number: EntryField is 3 and gives 8,
    // ComboBox is 7 and gives 128, so kTextFieldKinds is 136. The number of kinds must not exceed
    // the bits of an unsigned.
    return 1u << static_cast<unsigned>(kind);
}
constexpr unsigned kAnyKind = ~0u;
constexpr unsigned kTextFieldKinds =
    KindBit(ControlKind::EntryField) | KindBit(ControlKind::ComboBox);

struct KindName {
    std::string_view name;
    ControlKind kind;
    ULONG baseStyle;  // the class style that the kind implies
};

// The words that a control line accepts as its kind. A new kind needs an entry here before a
// template can use it, and its name must be unique.
constexpr KindName kKinds[] = {
    {"static", ControlKind::Static, SS_TEXT},
    {"groupbox", ControlKind::GroupBox, SS_GROUPBOX},
    {"icon", ControlKind::Icon, SS_ICON},
    {"entry", ControlKind::EntryField, ES_LEFT},
    {"pushbutton", ControlKind::PushButton, BS_PUSHBUTTON},
    {"checkbox", ControlKind::CheckBox, BS_AUTOCHECKBOX},
    {"radiobutton", ControlKind::RadioButton, BS_AUTORADIOBUTTON},
    {"combobox", ControlKind::ComboBox, CBS_DROPDOWN},
    {"listbox", ControlKind::ListBox, 0},
    {"notebook", ControlKind::Notebook, 0},
};

// A control flag without a value, the style bit that it sets and the kinds that accept it.
struct ControlFlag {
    std::string_view name;
    ULONG style;
    // A set of KindBit values. ApplyControlFlag refuses the flag when the control's own bit is not
    // in it.
    unsigned kinds;
};

// Flags that carry a value (font, color, limit) are not listed, since ApplyControlFlag handles
// them before it searches this table. The names must be unique because the search stops at the
// first match.
constexpr ControlFlag kControlFlags[] = {
    {"tabstop", WS_TABSTOP, kAnyKind},
    {"group", WS_GROUP, kAnyKind},
    {"disabled", WS_DISABLED, kAnyKind},
    {"hidden", 0, kAnyKind},  // clears WS_VISIBLE
    {"default", BS_DEFAULT, KindBit(ControlKind::PushButton)},
    {"help", BS_HELP, KindBit(ControlKind::PushButton)},
    {"center", DT_CENTER, KindBit(ControlKind::Static)},
    {"right", DT_RIGHT, KindBit(ControlKind::Static)},
    {"vcenter", DT_VCENTER, KindBit(ControlKind::Static)},
    {"autoscroll", ES_AUTOSCROLL, kTextFieldKinds},
    {"margin", ES_MARGIN, kTextFieldKinds},
    {"readonly", ES_READONLY, kTextFieldKinds},
    {"difflines", LS_DIFFLINES, KindBit(ControlKind::ListBox)},
    {"backpagesbr", BKS_BACKPAGESBR, KindBit(ControlKind::Notebook)},
    {"majortabright", BKS_MAJORTABRIGHT, KindBit(ControlKind::Notebook)},
    {"spiralbind", BKS_SPIRALBIND, KindBit(ControlKind::Notebook)},
};

// The chosen name itself is stored as the control's text colour. A colour added here also has to
// be added to the message in ApplyControlFlag, which spells out the list.
constexpr std::string_view kColours[] = {"blue", "black", "red"};

struct FrameFlag {
    std::string_view name;
    ULONG style;
};

constexpr FrameFlag kFrameFlags[] = {
    {"titlebar", FCF_TITLEBAR},   {"sysmenu", FCF_SYSMENU},       {"minbutton", FCF_MINBUTTON},
    {"maxbutton", FCF_MAXBUTTON}, {"sizeborder", FCF_SIZEBORDER}, {"dlgborder", FCF_DLGBORDER},
};

// The name of a flag word: "limit" for "limit=60", "font" for font="8.Helv".
std::string_view FlagName(const Token& token) {
    std::string_view word = token.word;
    // Without an equals sign find gives npos, and substr then takes the whole word. A text in
    // quotes with no word in front has an empty name.
    return word.substr(0, word.find('='));
}

// Refuses a flag that a line gives twice.
bool NoteFlag(std::set<std::string, std::less<>>* seen, std::string_view name, LineError* failure) {
    // The set holds names without their values, so color=red followed by color=blue counts as the
    // same flag given twice.
    if (!seen->insert(std::string(name)).second) {
        failure->message = "flag " + std::string(name) + " is given twice";
        return false;
    }
    return true;
}

std::optional<DialogTemplate> ReadDialogLine(const std::vector<Token>& tokens, LineError* failure) {
    DialogTemplate dialog;
    // Token 0 is the word "dialog" itself. The id is token 1, the title token 2, the rectangle
    // tokens 3 to 6, and whatever follows from token 7 is a flag.
    auto id = ReadNumber(tokens, 1, "ID", 0, kMaxControlId, failure);
    if (!id) {
        return std::nullopt;
    }
    dialog.id = static_cast<ULONG>(*id);
    auto title = ReadText(tokens, 2, "TITLE", failure);
    if (!title) {
        return std::nullopt;
    }
    dialog.title = *title;
    if (!ReadRectangle(tokens, 3, &dialog.x, &dialog.y, &dialog.cx, &dialog.cy, failure)) {
        return std::nullopt;
    }
    std::set<std::string, std::less<>> seen;
    for (size_t i = 7; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        std::string_view name = FlagName(token);
        if (!NoteFlag(&seen, name, failure)) {
            return std::nullopt;
        }
        if (name == "font") {
            if (!ReadFontFlag(token, &dialog.font, failure)) {
                return std::nullopt;
            }
            continue;
        }
        bool known = false;
        for (const FrameFlag& flag : kFrameFlags) {
            // The whole word is compared, not just the name, so titlebar=1 matches nothing and is
            // refused as unknown instead of losing its value unnoticed.
            if (!token.quoted && token.word == flag.name) {
                dialog.frameStyle |= flag.style;
                known = true;
            }
        }
        if (!known) {
            failure->message = "unknown dialog flag " + Describe(token);
            return std::nullopt;
        }
    }
    // Tested after all flags have been gathered, so the clash is found in whichever order the line
    // gives them.
    if ((dialog.frameStyle & FCF_SIZEBORDER) && (dialog.frameStyle & FCF_DLGBORDER)) {
        failure->message = "a dialog has one border: sizeborder or dlgborder, not both";
        return std::nullopt;
    }
    return dialog;
}

// Applies one flag of a control line.
bool ApplyControlFlag(const Token& token, std::string_view kindName, ControlTemplate* control,
                      LineError* failure) {
    // Flags with a value are tried first, then the table of plain flags; a token that neither
    // accepts is refused. The control may already carry earlier flags, so a failure must make the
    // caller drop the whole control.
    std::string_view name = FlagName(token);
    const unsigned kind = KindBit(control->kind);
    // Gives back false so that a branch can set the message and fail in one return statement.
    auto notFor = [&](std::string_view flag) {
        failure->message =
            "flag " + std::string(flag) + " is not for " + std::string(kindName) + " controls";
        return false;
    };
    if (name == "font") {
        return ReadFontFlag(token, &control->font, failure);
    }
    // The longer word proves that an equals sign follows the name. A bare color skips this branch
    // and is refused at the end as an unknown flag, while color= enters it and is refused as an
    // empty colour.
    if (!token.quoted && name == "color" && token.word.size() > name.size()) {
        std::string_view colour = std::string_view(token.word).substr(name.size() + 1);
        for (std::string_view known : kColours) {
            if (colour == known) {
                control->textColour = std::string(colour);
                return true;
            }
        }
        failure->message = "unknown colour " + Quote(colour) + " (blue, black or red)";
        return false;
    }
    if (!token.quoted && name == "limit" && token.word.size() > name.size()) {
        if (!(kind & kTextFieldKinds)) {
            return notFor(name);
        }
        // The value is wrapped in a token of its own so that ReadNumber can check it: limit=60
        // becomes the word 60. For limit= the word is empty and is refused as not a number, and
        // limit=0 is below the low bound of 1.
        Token number{token.word.substr(name.size() + 1), false, ""};
        auto limit = ReadNumber({number}, 0, "limit", 1, kMaxTextLimit, failure);
        if (!limit) {
            return false;
        }
        control->textLimit = *limit;
        return true;
    }
    if (!token.quoted) {
        for (const ControlFlag& flag : kControlFlags) {
            if (token.word != flag.name) {
                continue;
            }
            // For margin on a push button the flag's set is 136 and the control's bit is 16; they
            // share no bit, so the flag is refused.
            if (!(flag.kinds & kind)) {
                return notFor(flag.name);
            }
            // Takes back the WS_VISIBLE that ReadControlLine gives each control at the start. The
            // table style of this flag is 0, so the OR below adds nothing.
            if (flag.name == "hidden") {
                control->style &= ~WS_VISIBLE;
            }
            control->style |= flag.style;
            return true;
        }
    }
    failure->message = "unknown control flag " + Describe(token);
    return false;
}

std::optional<ControlTemplate> ReadControlLine(const std::vector<Token>& tokens,
                                               LineError* failure) {
    ControlTemplate control;
    // Needed before tokens[1] is used below; the readers called later check their own positions.
    if (tokens.size() < 2) {
        failure->message = "missing KIND";
        return std::nullopt;
    }
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds) {
        if (!tokens[1].quoted && tokens[1].word == k.name) {
            kind = &k;
        }
    }
    if (kind == nullptr) {
        failure->message = "unknown control kind " + Describe(tokens[1]);
        return std::nullopt;
    }
    control.kind = kind->kind;
    // A control is visible unless the line says hidden. The style must be set before the flags are
    // applied, as they add to it or clear bits from it.
    control.style = WS_VISIBLE | kind->baseStyle;
    // The kind takes token 1, so the id is token 2, the rectangle again starts at token 3, the
    // text is token 7 and flags begin at token 8.
    auto id = ReadNumber(tokens, 2, "ID", -1, kMaxControlId, failure);
    if (!id) {
        return std::nullopt;
    }
    control.id = *id;
    if (!ReadRectangle(tokens, 3, &control.x, &control.y, &control.cx, &control.cy, failure)) {
        return std::nullopt;
    }
    auto text = ReadText(tokens, 7, "TEXT", failure);
    if (!text) {
        return std::nullopt;
    }
    control.text = *text;
    // An icon has no caption; its text has to be one or more digits, so an empty text, a sign or a
    // blank is refused.
    if (control.kind == ControlKind::Icon &&
        (control.text.empty() ||
         control.text.find_first_not_of("0123456789") != std::string::npos)) {
        failure->message =
            "the text of an icon is its pointer resource number, not " + Quote(control.text);
        return std::nullopt;
    }
    std::set<std::string, std::less<>> seen;
    for (size_t i = 8; i < tokens.size(); ++i) {
        // NoteFlag runs first and stops the test when it fails, so a repeated flag is reported as
        // such and is not applied a second time.
        if (!NoteFlag(&seen, FlagName(tokens[i]), failure) ||
            !ApplyControlFlag(tokens[i], kind->name, &control, failure)) {
            return std::nullopt;
        }
    }
    if ((control.style & DT_CENTER) && (control.style & DT_RIGHT)) {
        failure->message = "a text is either centred or right-aligned, not both";
        return std::nullopt;
    }
    return control;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const std::string& text, std::string* error) {
    std::optional<DialogTemplate> dialog;
    // Callers may pass a null error when they do not need the reason; the parse fails in the same
    // way. The lambda's nullopt converts to the function's return type.
    auto fail = [&](size_t lineNumber, const std::string& message) {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNumber) + ": " + message;
        }
        return std::nullopt;
    };
    std::string_view rest = text;
    size_t lineNumber = 0;
    while (!rest.empty()) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file, starting at 1.
        ++lineNumber;
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline leaves rest empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Files with CR LF line ends are accepted; without this the CR would become part of the
        // last word, or follow a closing quote without a blank.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        LineError failure;
        auto tokens = SplitLine(line, &failure);
        if (!tokens) {
            return fail(lineNumber, failure.message);
        }
        // The line has at least one character that is not a blank, or it would have been skipped
        // above, so SplitLine gave at least one token and front is valid.
        const Token& statement = tokens->front();
        if (!statement.quoted && statement.word == "dialog") {
            if (dialog) {
                return fail(lineNumber, "a second dialog line");
            }
            dialog = ReadDialogLine(*tokens, &failure);
            if (!dialog) {
                return fail(lineNumber, failure.message);
            }
        } else if (!statement.quoted && statement.word == "control") {
            // Each control is added to the dialog already read, so the dialog line has to come
            // first.
            if (!dialog) {
                return fail(lineNumber, "a control line before the dialog line");
            }
            auto control = ReadControlLine(*tokens, &failure);
            if (!control) {
                return fail(lineNumber, failure.message);
            }
            // The order of the lines is kept. WinLoadDlg creates the controls in this order and
            // looks for the first one to take the focus in the same order.
            dialog->controls.push_back(std::move(*control));
        } else {
            return fail(lineNumber,
                        "unknown statement " + Describe(statement) + " (dialog or control)");
        }
    }
    if (!dialog) {
        if (error != nullptr) {
            *error = "the template has no dialog line";
        }
        return std::nullopt;
    }
    return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(ULONG id) {
    auto bytes = EmbeddedResource("templates/" + std::to_string(id) + ".dlg");
    if (!bytes) {
        return std::nullopt;
    }
    // No message is asked for, so a malformed template looks the same to the caller as one that
    // does not exist.
    auto dialog = ParseDialogTemplate(std::string(*bytes), nullptr);
    // A file whose dialog line names another number is not the template asked for.
    if (!dialog || dialog->id != id) {
        return std::nullopt;
    }
    return dialog;
}

}  // namespace tollvane
