// The template reader and the built-in templates of the main window, the pages and the dialogs.

#include "platform/windows/dialog_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pm.h"
#include "resources/embedded.h"

namespace tollvane {
namespace {

constexpr auto kStatic = ControlKind::Static;
constexpr auto kGroupBox = ControlKind::GroupBox;
constexpr auto kIcon = ControlKind::Icon;
constexpr auto kEntry = ControlKind::EntryField;
constexpr auto kPush = ControlKind::PushButton;
constexpr auto kCheck = ControlKind::CheckBox;
constexpr auto kRadio = ControlKind::RadioButton;
constexpr auto kCombo = ControlKind::ComboBox;
constexpr auto kNotebook = ControlKind::Notebook;

// ---------------------------------------------------------------------------------------------
// The reader

TEST(ParseDialogTemplate, ReadsTheDialogLineAndEveryKindOfControl) {
    // A control line gives kind, id, x, y, width, height and quoted text in that order, then flags
    // in free order. Blank lines and remarks, indented ones too, yield no control, so the eleven
    // control lines below become entries 0 to 10 of the result.
    const std::string text =
        "# Insert comments\n"
        "\n"
        "dialog 15 \"Insert comments\" 80 90 300 112 titlebar sysmenu dlgborder "
        "font=\"10.Helv\"\n"
        "   # an indented remark\n"
        "control groupbox -1 6 30 288 64 \"Sample\"\n"
        "control entry 3 142 66 144 8 \"\" tabstop group autoscroll margin limit=60\n"
        "control pushbutton 998 -4 6 50 14 \"~Help\" help disabled font=\"8.Helv\"\n"
        "control pushbutton 1 6 6 50 14 \"OK\" default\n"
        "control static -1 12 46 126 8 \"Tollvane\" center vcenter color=blue hidden\n"
        "control static -1 12 46 126 8 \"x\" right\n"
        "control radiobutton 7 1 2 3 4 \"~Yes\" tabstop group\n"
        "control checkbox 10 1 2 3 4 \"Reboot Only\"\n"
        "control combobox 4 1 2 3 4 \"\" limit=260 readonly\n"
        "control notebook 2 1 2 3 4 \"\" backpagesbr majortabright spiralbind\n"
        "control icon -1 1 2 3 4 \"1\"\n"
        "control listbox 8 1 2 3 4 \"\" difflines\n";
    std::string error;
    auto dialog = ParseDialogTemplate(text, &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->id, 15u);
    EXPECT_EQ(dialog->title, "Insert comments");
    EXPECT_EQ(dialog->x, 80);
    EXPECT_EQ(dialog->y, 90);
    EXPECT_EQ(dialog->cx, 300);
    EXPECT_EQ(dialog->cy, 112);
    EXPECT_EQ(dialog->frameStyle, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    EXPECT_EQ(dialog->font, "10.Helv");

    struct Expected {
        ControlKind kind;
        LONG id;
        std::string text;
        ULONG style;
        LONG textLimit;
        std::string font;
        std::string colour;
    };
    // The rows stand in the order of the control lines, since the loop below pairs them by index.
    // WS_VISIBLE is set unless the line says hidden, each kind brings its own base style such as
    // CBS_DROPDOWN for a combobox, and a control without a limit or font gets -1 or an empty
    // string.
    const std::vector<Expected> expected = {
        {kGroupBox, -1, "Sample", WS_VISIBLE | SS_GROUPBOX, -1, "", ""},
        {kEntry, 3, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOSCROLL | ES_MARGIN, 60, "", ""},
        {kPush, 998, "~Help", WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON | BS_HELP, -1, "8.Helv", ""},
        {kPush, 1, "OK", WS_VISIBLE | BS_DEFAULT, -1, "", ""},
        {kStatic, -1, "Tollvane", SS_TEXT | DT_CENTER | DT_VCENTER, -1, "", "blue"},
        {kStatic, -1, "x", WS_VISIBLE | SS_TEXT | DT_RIGHT, -1, "", ""},
        {kRadio, 7, "~Yes", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, -1, "", ""},
        {kCheck, 10, "Reboot Only", WS_VISIBLE | BS_AUTOCHECKBOX, -1, "", ""},
        {kCombo, 4, "", WS_VISIBLE | CBS_DROPDOWN | ES_READONLY, 260, "", ""},
        {kNotebook, 2, "", WS_VISIBLE | BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_SPIRALBIND, -1,
         "", ""},
        {kIcon, -1, "1", WS_VISIBLE | SS_ICON, -1, "", ""},
        {ControlKind::ListBox, 8, "", WS_VISIBLE | LS_DIFFLINES, -1, "", ""},
    };
    // The loop indexes both lists with the same i, so the test has to stop here if their lengths
    // differ.
    ASSERT_EQ(dialog->controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        const ControlTemplate& c = dialog->controls[i];
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.text, expected[i].text);
        EXPECT_EQ(c.style, expected[i].style);
        EXPECT_EQ(c.textLimit, expected[i].textLimit);
        EXPECT_EQ(c.font, expected[i].font);
        EXPECT_EQ(c.textColour, expected[i].colour);
    }
    // Entry 2 is the Help button, written at -4 6 50 14. A position may be negative, while a
    // negative width is refused, as the malformed cases further down show.
    const ControlTemplate& help = dialog->controls[2];
    EXPECT_EQ(help.x, -4);
    EXPECT_EQ(help.y, 6);
    EXPECT_EQ(help.cx, 50);
    EXPECT_EQ(help.cy, 14);
}

TEST(ParseDialogTemplate, TextsKeepEveryCharacterBetweenTheirQuotes) {
    struct Case {
        std::string written;
        std::string read;
    };
    // The left side is the text as it stands in a template, quotes included, and the right side is
    // what the reader must return. A backslash escapes a quote or another backslash. Blanks, tabs,
    // the remark sign and the mnemonic tilde pass through unchanged.
    const Case cases[] = {
        {R"("say \"hi\"")", R"(say "hi")"},
        {R"("C:\\OS2\\")", R"(C:\OS2\)"},
        {R"("  two  blanks  ")", "  two  blanks  "},
        {"\"a\ttab\"", "a\ttab"},
        {R"("# not a remark")", "# not a remark"},
        {R"("~Max. wait: ")", "~Max. wait: "},
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::string error;
        // The same text is used as the dialog's title and as a control's text, so both places have
        // to follow the same quoting rules.
        auto dialog = ParseDialogTemplate(
            "dialog 1 " + c.written + " 0 0 10 10\ncontrol static -1 0 0 1 1 " + c.written, &error);
        ASSERT_TRUE(dialog) << error;
        EXPECT_EQ(dialog->title, c.read);
        ASSERT_EQ(dialog->controls.size(), 1u);
        EXPECT_EQ(dialog->controls[0].text, c.read);
    }
}

TEST(ParseDialogTemplate, AcceptsLinesEndedByCarriageReturnAndLineFeed) {
    std::string error;
    auto dialog = ParseDialogTemplate(
        "dialog 19 \"Add/Modify Path\" 0 0 10 10 titlebar\r\ncontrol entry 3 0 0 1 1 \"\" "
        "tabstop\r\n",
        &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->frameStyle, FCF_TITLEBAR);
    ASSERT_EQ(dialog->controls.size(), 1u);
    // The carriage return follows the last flag directly. If the reader kept it as part of the
    // word, the flag would not be recognised as tabstop and the line would be refused.
    EXPECT_EQ(dialog->controls[0].style, WS_VISIBLE | WS_TABSTOP);
}

TEST(ParseDialogTemplate, RefusesAMalformedLineNamingItsNumberAndTheFault) {
    const std::string head = "dialog 1 \"\" 0 0 100 100\n";
    struct Case {
        std::string text;
        int line;
        std::string fault;
    };
    const Case cases[] = {
        {head + "control slider 3 0 0 1 1 \"\"", 2, "unknown control kind \"slider\""},
        {head + "control entry 3 0 0 1 1 \"\" bold", 2, "unknown control flag \"bold\""},
        {"dialog 1 \"\" 0 0 10 10 closebutton", 1, "unknown dialog flag \"closebutton\""},
        {head + "control entry 3 0 0 1 1 \"\" default", 2, "flag default is not for entry"},
        {head + "control static -1 0 0 1 1 \"\" limit=10", 2, "flag limit is not for static"},
        {head + "control pushbutton 1 0 0 1 1 \"\" center", 2, "flag center is not for push"},
        {head + "control combobox 3 0 0 1 1 \"\" difflines", 2,
         "flag difflines is not for combobox"},
        {head + "control entry 3 0 0 1 1 \"\" limit=0", 2, "limit 0 is out of range"},
        {head + "control entry 3 0 0 1 1 \"\" limit=6x", 2, "limit is not a number"},
        {head + "control entry 3 0 0 1", 2, "missing CY"},
        {head + "control entry 3 0 0 1 1", 2, "missing TEXT"},
        {head + "control entry", 2, "missing ID"},
        {head + "control", 2, "missing KIND"},
        {"dialog 1 \"\" 0 0", 1, "missing CX"},
        {"dialog 1 0 0 10 10", 1, "TITLE must be a text in quotes"},
        {head + "control entry 3 0 0 1 1 abc", 2, "TEXT must be a text in quotes"},
        {head + "control entry x3 0 0 1 1 \"\"", 2, "ID is not a number: \"x3\""},
        {head + "control entry \"3\" 0 0 1 1 \"\"", 2, "ID is not a number"},
        {head + "control entry -2 0 0 1 1 \"\"", 2, "ID -2 is out of range"},
        {head + "control entry 3 0 0 -5 1 \"\"", 2, "CX -5 is out of range"},
        {head + "control entry 3 0 99999999999999999999 1 1 \"\"", 2, "Y is not a number"},
        {head + "control static -1 0 0 1 1 \"abc", 2, "no closing quote"},
        {head + "control static -1 0 0 1 1 \"abc\\", 2, "no closing quote"},
        {head + "control static -1 0 0 1 1 \"a\\nb\"", 2, "unknown escape \\n"},
        {head + "control static -1 0 0 1 1 \"abc\"def", 2, "without a blank"},
        {"control static -1 0 0 1 1 \"\"", 1, "control line before the dialog line"},
        {head + "# remark\ndialog 2 \"\" 0 0 1 1", 3, "a second dialog line"},
        {head + "\n\nwindow 1", 4, "unknown statement \"window\""},
        {head + "control static -1 0 0 1 1 \"\" color=green", 2, "unknown colour \"green\""},
        {head + "control static -1 0 0 1 1 \"\" font=8.Helv", 2, "font needs a text in quotes"},
        {"dialog 1 \"\" 0 0 1 1 font=\"Helv\"", 1, "is not points.face"},
        {head + "control entry 3 0 0 1 1 \"\" tabstop tabstop", 2, "flag tabstop is given twice"},
        {head + "control icon -1 0 0 1 1 \"x\"", 2, "pointer resource number"},
        {"dialog 1 \"\" 0 0 1 1 sizeborder dlgborder", 1, "not both"},
        {head + "control static -1 0 0 1 1 \"\" center right", 2, "not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(ParseDialogTemplate, RefusesATemplateWithoutADialogLine) {
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate("# only a remark\n\n", &error));
    // This fault belongs to the template as a whole, so its message carries no line number, unlike
    // those of malformed lines.
    EXPECT_EQ(error, "the template has no dialog line");
    // A caller that does not want the message may pass a null pointer for it, even when the
    // reading fails.
    EXPECT_FALSE(ParseDialogTemplate("", nullptr));
}

// ---------------------------------------------------------------------------------------------
// The built-in templates

const ULONG kTemplateIds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 19, 20, 21, 22};
// These are the notebook pages. Of the other templates, 1 is the main window and those from 15 up
// are dialogs. The tests rely on this split: pages have no frame style, share one size and are
// reachable by keyboard together with the main window.
const ULONG kPageIds[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The templates are loaded once, on the first call, and shared by the tests as constants, so
// pointers and references into them stay valid to the end of the run.
const std::map<ULONG, DialogTemplate>& BuiltInTemplates() {
    static const std::map<ULONG, DialogTemplate> templates = [] {
        std::map<ULONG, DialogTemplate> loaded;
        for (ULONG id : kTemplateIds) {
            // A template that fails to load is left out of the map instead of stopping here. A
            // later at() with its number then throws, and a loop over the map passes it by.
            // EveryTemplateLoadsAndNoOtherNumberDoes is the test that gives the reason for the
            // failure.
            if (auto dialog = LoadDialogTemplate(id)) {
                loaded.emplace(id, std::move(*dialog));
            }
        }
        return loaded;
    }();
    return templates;
}

// All three conditions are needed. Titled boxes such as "Main" also have the id -1, and those must
// appear as rows in kRows, while untitled frames are merely counted.
bool IsUntitledFrame(const ControlTemplate& c) {
    return c.kind == kGroupBox && c.id == -1 && c.text.empty();
}

// Defined by what does not take input, so a control kind added later counts as taking it, and then
// has to be a tab stop, until it is named here.
bool TakesInput(ControlKind kind) {
    return kind != kStatic && kind != kGroupBox && kind != kIcon;
}

TEST(BuiltInTemplates, EveryTemplateLoadsAndNoOtherNumberDoes) {
    for (ULONG id : kTemplateIds) {
        SCOPED_TRACE("template " + std::to_string(id));
        // The raw bytes are parsed here as well as through LoadDialogTemplate, because the parser
        // gives a message that names the faulty line, while the loader's result says no more than
        // that it failed.
        auto bytes = EmbeddedResource("templates/" + std::to_string(id) + ".dlg");
        ASSERT_TRUE(bytes);
        std::string error;
        auto parsed = ParseDialogTemplate(std::string(*bytes), &error);
        EXPECT_TRUE(parsed) << error;
        auto loaded = LoadDialogTemplate(id);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->id, id);
    }
    EXPECT_FALSE(LoadDialogTemplate(0));
    EXPECT_FALSE(LoadDialogTemplate(13));
    // Every listed number has loaded by now, so equal counts mean that no further resource lies
    // under "templates/". A new template has to be added to kTemplateIds or this fails.
    EXPECT_EQ(EmbeddedResourceNames("templates/").size(), std::size(kTemplateIds));
}

// The style bits that the windows' descriptions state, for each kind of control.
ULONG StatedStyles(ControlKind kind) {
    // The result is a mask for comparing styles: bits outside it are ignored when a control is
    // checked against its row. WS_TABSTOP, WS_GROUP and WS_VISIBLE are left out on purpose of the
    // comparison, since separate checks cover them.
    switch (kind) {
        case ControlKind::Static:
            return WS_DISABLED | DT_CENTER | DT_RIGHT | DT_VCENTER;
        case ControlKind::PushButton:
            return WS_DISABLED | BS_DEFAULT | BS_HELP;
        case ControlKind::EntryField:
        case ControlKind::ComboBox:
            return WS_DISABLED | ES_AUTOSCROLL | ES_MARGIN | ES_READONLY;
        case ControlKind::Notebook:
            return WS_DISABLED | BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_SPIRALBIND;
        case ControlKind::ListBox:
            return WS_DISABLED | LS_DIFFLINES;
        default:
            // Group boxes, icons, check boxes and radio buttons have no further stated style, so
            // for them the row decides nothing but whether the control starts disabled.
            return WS_DISABLED;
    }
}

// Every control of every template except the untitled frames, in the order of the template.
struct Row {
    // The number of the template, which is how HoldExactlyTheControlsOfTheirWindows picks out the
    // rows of one window.
    ULONG dialog;
    LONG id;
    ControlKind kind;
    std::string text;
    // The default of -1 stands for no limit, as the reader returns it for a line without a limit
    // flag.
    LONG textLimit = -1;
    // Zero is a statement too: it demands that none of the bits in the mask is set, so an
    // unexpected BS_DEFAULT on a button fails the comparison.
    ULONG styles = 0;  // the stated styles (StatedStyles) that are set
    std::string font = "";
    std::string colour = "";
};

const ULONG kCentre = DT_CENTER;
const ULONG kScroll = ES_AUTOSCROLL | ES_MARGIN;
const std::string k8 = "8.Helv";

// Within one template the rows must follow the order of the controls, because they are compared by
// position. Many labels share the id -1 and could not be looked up by it. A short row such as the
// "~Enabled" one of template 2 also claims that the control has no text limit, no stated style, no
// font of its own and no colour.
const Row kRows[] = {
    // Main window
    {1, 2, kNotebook, "", -1, BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_SPIRALBIND},
    {1, -1, kGroupBox, "Main", -1, 0, k8},
    {1, 990, kPush, "~Save", -1, 0, k8},
    {1, 991, kPush, "Cha~nges...", -1, 0, k8},
    {1, 993, kPush, "E~xit", -1, 0, k8},
    {1, 994, kPush, "~Restart", -1, 0, k8},
    {1, -1, kGroupBox, "Optimize", -1, 0, k8},
    {1, 996, kPush, "Pa~ge", -1, 0, k8},
    {1, 997, kPush, "Gl~obal", -1, 0, k8},
    {1, 992, kPush, "~Undo last", -1, 0, k8},
    {1, 995, kPush, "Undo ~all", -1, 0, k8},
    {1, 998, kPush, "~Help", -1, BS_HELP, k8},
    // FAT cache
    {2, -1, kStatic, "FAT Disk Cache Settings", -1, kCentre},
    {2, 4, kCheck, "~Enabled"},
    {2, -1, kStatic, "Si~ze:"},
    {2, 5, kEntry, ""},
    {2, -1, kStatic, "~Threshold:"},
    {2, 6, kEntry, ""},
    {2, -1, kStatic, "Autochec~k:"},
    {2, 7, kEntry, ""},
    {2, 3, kCheck, "~LazyWrite enabled"},
    {2, 980, kPush, "Undo", -1, WS_DISABLED},
    // Startup
    {3, -1, kStatic, "Startup Settings", -1, kCentre},
    {3, -1, kGroupBox, "Autostart"},
    {3, 3, kCheck, "~Programs"},
    {3, 4, kCheck, "~Task list"},
    {3, 5, kCheck, "~Folders"},
    {3, 6, kCheck, "Conn~ections"},
    {3, -1, kGroupBox, "Restart Objects"},
    {3, 7, kRadio, "~Yes"},
    {3, 8, kRadio, "No"},
    {3, 9, kRadio, "Startup Fol~ders Only"},
    {3, 10, kCheck, "Re~boot Only"},
    {3, 980, kPush, "Undo", -1, WS_DISABLED},
    // Swap file
    {4, -1, kStatic, "SwapFile Settings", -1, kCentre},
    {4, -1, kStatic, "S~wap file (directory, minimum free KB, initial KB):"},
    {4, 5, kEntry, ""},
    {4, 980, kPush, "Undo", -1, WS_DISABLED},
    // Shell
    {5, -1, kStatic, "Shell/COMSPEC Settings", -1, kCentre},
    {5, -1, kStatic, "~Workplace Shell:"},
    {5, 3, kEntry, "", -1, kScroll},
    {5, -1, kStatic, "COMS~PEC:"},
    {5, 4, kEntry, "", -1, kScroll},
    // Paths
    {6, -1, kStatic, "Path Settings", -1, kCentre},
    {6, -1, kStatic, "~Program path (PATH):"},
    {6, 3, kCombo, ""},
    {6, 981, kPush, "+"},
    {6, 982, kPush, "-"},
    {6, -1, kStatic, "~Library path (LIBPATH):"},
    {6, 4, kCombo, ""},
    {6, 983, kPush, "+"},
    {6, 984, kPush, "-"},
    {6, -1, kStatic, "~Data path (DPATH):"},
    {6, 5, kCombo, ""},
    {6, 985, kPush, "+"},
    {6, 986, kPush, "-"},
    // System
    {7, -1, kStatic, "System Settings", -1, kCentre},
    {7, -1, kStatic, "~Buffers: "},
    {7, 3, kEntry, ""},
    {7, -1, kStatic, "~Prompt:"},
    {7, 10, kEntry, ""},
    {7, 5, kCheck, "Protected ~mode Only"},
    {7, 7, kCheck, "Priority Disk ~I/O"},
    {7, 8, kCheck, "~Keys On"},
    {7, 9, kCheck, "Un~delete"},
    {7, 980, kPush, "Undo", -1, WS_DISABLED},
    // Task Settings
    {8, -1, kStatic, "Multitasking Settings", -1, kCentre},
    {8, -1, kStatic, "~Max. wait: "},
    {8, 3, kEntry, ""},
    {8, -1, kStatic, "~Timeslice:"},
    {8, 7, kEntry, ""},
    {8, -1, kStatic, "Thr~eads: "},
    {8, 5, kEntry, ""},
    {8, -1, kGroupBox, "~Priority"},
    {8, 4, kRadio, "D~ynamic"},
    {8, 6, kRadio, "A~bsolute"},
    {8, 980, kPush, "Undo", -1, WS_DISABLED},
    // DOS settings
    {9, -1, kStatic, "DOS Settings", -1, kCentre},
    {9, 7, kStatic, "~Files: "},
    {9, 9, kEntry, ""},
    {9, -1, kStatic, "~Path:"},
    {9, 3, kCombo, ""},
    {9, 981, kPush, "+"},
    {9, 982, kPush, "-"},
    {9, -1, kStatic, "Promp~t:"},
    {9, 4, kEntry, ""},
    {9, -1, kStatic, "RA~M size:"},
    {9, 8, kEntry, ""},
    {9, 10, kCheck, "~DOS=High"},
    {9, 11, kCheck, "UM~B's"},
    {9, 5, kCheck, "Unde~lete"},
    {9, 6, kCheck, "DOS~Key on"},
    {9, 12, kCheck, "Br~eak On"},
    {9, 980, kPush, "Undo", -1, WS_DISABLED},
    // HPFS cache
    {10, -1, kStatic, "HPFS Disk Cache Settings", -1, kCentre},
    {10, 4, kCheck, "~Enabled"},
    {10, -1, kStatic, "~IFS File:"},
    {10, 9, kEntry, ""},
    {10, -1, kStatic, "Cache ~program:"},
    {10, 13, kEntry, ""},
    {10, -1, kStatic, "Cache Si~ze:"},
    {10, 5, kEntry, ""},
    {10, -1, kStatic, "Max. Recor~d size:"},
    {10, 8, kEntry, ""},
    {10, -1, kStatic, "Au~toCheck:"},
    {10, 7, kEntry, ""},
    {10, -1, kStatic, "~Max. Age:"},
    {10, 10, kEntry, ""},
    {10, -1, kStatic, "Dis~k Idle:"},
    {10, 11, kEntry, ""},
    {10, -1, kStatic, "~Buffer Idle:"},
    {10, 12, kEntry, ""},
    {10, 3, kCheck, "~LazyWrite"},
    {10, 980, kPush, "Undo", -1, WS_DISABLED},
    // User settings
    {11, -1, kStatic, "User Settings", -1, kCentre},
    {11, -1, kStatic, "CONF~IG.SYS File:"},
    {11, 7, kEntry, ""},
    {11, 4, kPush, "Select"},
    {11, 3, kPush, "~Edit"},
    {11, -1, kStatic, "AU~TOEXEC.BAT File:"},
    {11, 8, kEntry, ""},
    {11, 6, kPush, "Select"},
    {11, 5, kPush, "E~dit"},
    {11, 11, kCheck, "Co~mments Enabled"},
    {11, 13, kPush, "Set as bac~kups"},
    {11, 10, kPush, "Sa~ve settings"},
    {11, 9, kPush, "Re~fresh"},
    {11, 12, kPush, "~Backups..."},
    // About
    {12, -1, kStatic, "Product Information", -1, kCentre},
    {12, -1, kStatic, "Tollvane", -1, kCentre, "", "blue"},
    {12, -1, kStatic, "Version 1.3", -1, kCentre, "", "black"},
    {12, -1, kIcon, "1"},
    // Insert comments
    {15, -1, kStatic, "Comment for ~CONFIG.SYS file:"},
    {15, 3, kEntry, ""},
    {15, -1, kStatic, "Comment for ~AUTOEXEC.BAT file:"},
    {15, 4, kEntry, ""},
    {15, 101, kGroupBox, "Sample"},
    {15, -1, kStatic, "First line of CONFIG.SYS:"},
    {15, 5, kStatic, "", -1, 0, k8},
    {15, -1, kStatic, "First line of AUTOEXEC.BAT:"},
    {15, 6, kStatic, "", -1, 0, k8},
    {15, 1, kPush, "OK", -1, BS_DEFAULT},
    {15, 2, kPush, "Cancel"},
    {15, 998, kPush, "~Help", -1, BS_HELP},
    // Add Path
    {19, -1, kStatic, "~New path:"},
    {19, 3, kEntry, ""},
    {19, 1, kPush, "OK", -1, BS_DEFAULT},
    {19, 2, kPush, "Cancel"},
    {19, 998, kPush, "~Help", -1, BS_HELP},
    // Boot check
    {20, 4, kStatic, ""},
    {20, -1, kStatic,
     "~Findings (what is missing, then the file, line and statement that name it):"},
    {20, 3, ControlKind::ListBox, ""},
    {20, 2, kPush, "~Close", -1, BS_DEFAULT},
    {20, 998, kPush, "~Help", -1, BS_HELP},
    // Backups
    {21, -1, kStatic, "~Versions and backup copies, newest first:"},
    {21, 3, ControlKind::ListBox, ""},
    {21, 7, kStatic, ""},
    {21, -1, kStatic, "Differences to the file ~now (- in the version, + in the file now):"},
    {21, 4, ControlKind::ListBox, "", -1, LS_DIFFLINES},
    {21, 5, kPush, "~Restore"},
    {21, 2, kPush, "~Close", -1, BS_DEFAULT},
    {21, 998, kPush, "~Help", -1, BS_HELP},
    // Changes
    {22, 4, kStatic, ""},
    {22, -1, kStatic, "S~tatements that Save would write (file: line now -> line written):"},
    {22, 3, ControlKind::ListBox, ""},
    {22, 1, kPush, "~Save"},
    {22, 2, kPush, "~Close", -1, BS_DEFAULT},
    {22, 998, kPush, "~Help", -1, BS_HELP},
};

// The untitled frames of each template.
const std::map<ULONG, size_t> kUntitledFrames = {
    {1, 0},  {2, 2},  {3, 1},  {4, 2},  {5, 1},  {6, 1},  {7, 2},  {8, 1},  {9, 2},
    {10, 2}, {11, 2}, {12, 2}, {15, 0}, {19, 1}, {20, 0}, {21, 0}, {22, 0},
};

TEST(BuiltInTemplates, HoldExactlyTheControlsOfTheirWindows) {
    for (ULONG dialogId : kTemplateIds) {
        SCOPED_TRACE("template " + std::to_string(dialogId));
        auto found = BuiltInTemplates().find(dialogId);
        // Looking the number up with find and an ASSERT turns a template that did not load into a
        // plain failure, where at() would throw.
        ASSERT_NE(found, BuiltInTemplates().end());
        std::vector<const ControlTemplate*> controls;
        size_t frames = 0;
        for (const ControlTemplate& c : found->second.controls) {
            // Untitled frames are taken out before the comparison, so the positions in the
            // remaining list match those of the rows. A frame may therefore move within a template
            // without touching kRows, as long as the number of frames stays the same.
            if (IsUntitledFrame(c)) {
                ++frames;
            } else {
                controls.push_back(&c);
            }
        }
        // A new template needs an entry in kUntitledFrames even when it has no such frame, because
        // at() throws for a number that is not there.
        EXPECT_EQ(frames, kUntitledFrames.at(dialogId));
        std::vector<const Row*> rows;
        for (const Row& row : kRows) {
            if (row.dialog == dialogId) {
                rows.push_back(&row);
            }
        }
        // A control added or removed stops the test here. Going on would pair every later control
        // with the wrong row, or read past the end of the shorter list.
        ASSERT_EQ(controls.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = *rows[i];
            const ControlTemplate& c = *controls[i];
            SCOPED_TRACE("control " + std::to_string(row.id) + " \"" + row.text + "\"");
            EXPECT_EQ(c.id, row.id);
            EXPECT_EQ(c.kind, row.kind);
            EXPECT_EQ(c.text, row.text);
            EXPECT_EQ(c.textLimit, row.textLimit);
            // For the "Undo" row of template 2 the mask is WS_DISABLED, BS_DEFAULT and BS_HELP,
            // and the row states WS_DISABLED. The button's tab stop bit is masked away, but a
            // missing WS_DISABLED or an added BS_HELP fails.
            EXPECT_EQ(c.style & StatedStyles(c.kind), row.styles);
            // Visibility is not part of the mask, so it is asked for here: no built-in control may
            // start hidden.
            EXPECT_TRUE(c.style & WS_VISIBLE);
            EXPECT_EQ(c.font, row.font);
            EXPECT_EQ(c.textColour, row.colour);
        }
    }
}

TEST(BuiltInTemplates, FramesTitlesAndFonts) {
    struct Frame {
        ULONG id;
        std::string title;
        ULONG frameStyle;
    };
    const Frame frames[] = {
        {15, "Insert comments", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER},
        {19, "Add Path", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER},
        // The two dialogs of long lists can be sized and maximised.
        {20, "Boot check", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MAXBUTTON},
        {21, "Backups", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MAXBUTTON},
        {22, "Changes", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER},
    };
    for (const Frame& f : frames) {
        const DialogTemplate& dialog = BuiltInTemplates().at(f.id);
        EXPECT_EQ(dialog.title, f.title);
        // The whole style is compared, not single bits, so a frame flag too many fails as surely
        // as one that is missing.
        EXPECT_EQ(dialog.frameStyle, f.frameStyle);
    }
    const DialogTemplate& main = BuiltInTemplates().at(1);
    // The main window can be sized and minimised, but its template asks for no maximise button.
    EXPECT_EQ(main.frameStyle, FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER);
    for (ULONG id : kPageIds) {
        // A page must not bring a title bar, border or system menu of its own.
        EXPECT_EQ(BuiltInTemplates().at(id).frameStyle, 0u) << "page " << id;
    }
    for (const auto& [id, dialog] : BuiltInTemplates()) {
        EXPECT_EQ(dialog.font, "10.Helv") << "template " << id;
    }
}

TEST(BuiltInTemplates, EveryControlThatTakesInputIsATabStop) {
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        for (const ControlTemplate& c : dialog.controls) {
            SCOPED_TRACE("template " + std::to_string(dialogId) + " control " +
                         std::to_string(c.id) + " \"" + c.text + "\"");
            // The tab key passes over the HPFS cache program field.
            bool tabStop = TakesInput(c.kind) && !(dialogId == 10 && c.id == 13);
            // The comparison works in both directions: an entry field without the tab stop fails,
            // and so does a label or group box that has one. Radio buttons are no exception, so
            // each button of a group carries the bit.
            EXPECT_EQ((c.style & WS_TABSTOP) != 0, tabStop);
        }
    }
}

TEST(BuiltInTemplates, RadioButtonsFormTheirGroupsAndNothingElseJoinsThem) {
    // The ids stand in template order, grouped as the templates must group them. A template that
    // is not listed must have no radio buttons at all.
    const std::map<ULONG, std::vector<std::vector<LONG>>> expected = {
        {3, {{7, 8, 9}}},
        {8, {{4, 6}}},
    };
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        SCOPED_TRACE("template " + std::to_string(dialogId));
        // A group runs from a control with WS_GROUP up to the next one.
        std::vector<std::vector<const ControlTemplate*>> groups;
        for (const ControlTemplate& c : dialog.controls) {
            // The first control opens a group even without WS_GROUP, since there is no earlier
            // group for it to join and back() needs one to exist.
            if (groups.empty() || (c.style & WS_GROUP)) {
                groups.emplace_back();
            }
            groups.back().push_back(&c);
        }
        std::vector<std::vector<LONG>> radioGroups;
        for (const auto& group : groups) {
            std::vector<LONG> radios;
            bool othersTakeInput = false;
            for (const ControlTemplate* c : group) {
                if (c->kind == kRadio) {
                    // The ids are collected in template order, which is also the order the
                    // expected lists must have.
                    radios.push_back(c->id);
                } else if (TakesInput(c->kind)) {
                    othersTakeInput = true;
                }
            }
            if (!radios.empty()) {
                // The group must begin with a radio button, so WS_GROUP has to sit on the first
                // button and not on the label or box before it. In template 3 it belongs on 7,
                // with 8 and 9 following without it.
                EXPECT_EQ(group.front()->kind, kRadio) << "group of " << radios.front();
                // In template 3 the check box 10 comes right after the radio buttons 7, 8 and 9.
                // Without WS_GROUP of its own it would fall into their group and fail here. Labels
                // and frames may stay in the group, as they take no input.
                EXPECT_FALSE(othersTakeInput) << "group of " << radios.front();
                radioGroups.push_back(radios);
            }
        }
        auto want = expected.find(dialogId);
        // A template missing from the expected map is compared with an empty list, so a radio
        // button added to another window fails until its group is stated above.
        EXPECT_EQ(radioGroups,
                  want == expected.end() ? std::vector<std::vector<LONG>>{} : want->second);
    }
}

TEST(BuiltInTemplates, UndoButtonsStartDisabledOnThePagesThatHaveThem) {
    // The pages 5, 6, 11 and 12 have no Undo button, and neither have the main window and the
    // dialogs, where the count must be 0.
    const std::set<ULONG> pagesWithUndo = {2, 3, 4, 7, 8, 9, 10};
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        int undoButtons = 0;
        for (const ControlTemplate& c : dialog.controls) {
            // The button is recognised by its id 980, which it has on every page that has one. The
            // text would not do as well, because the main window has "~Undo last" and "Undo ~all"
            // under other ids.
            if (c.id == 980) {
                ++undoButtons;
                EXPECT_EQ(c.kind, kPush);
                EXPECT_TRUE(c.style & WS_DISABLED) << "template " << dialogId;
            } else {
                // Undo is the one control that may start disabled, so a WS_DISABLED on something
                // else is caught here whatever its kind.
                EXPECT_FALSE(c.style & WS_DISABLED) << "template " << dialogId << " " << c.id;
            }
        }
        EXPECT_EQ(undoButtons, pagesWithUndo.count(dialogId) ? 1 : 0) << "template " << dialogId;
    }
}

TEST(BuiltInTemplates, ControlIdsAreUniqueWithinATemplate) {
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        std::set<LONG> seen;
        for (const ControlTemplate& c : dialog.controls) {
            // Labels, frames and icons that no code needs to reach share the id -1, so it may
            // repeat.
            if (c.id != -1) {
                // insert() reports false in second when the id is already in the set, which is how
                // a repeat shows. Ids may repeat between templates: 3 is a check box on page 2 and
                // an entry field on page 5.
                EXPECT_TRUE(seen.insert(c.id).second)
                    << "template " << dialogId << " repeats id " << c.id;
            }
        }
    }
}

// The title bar of a titled dialog covers the top of its template (12 dialog units, as in
// Presentation Manager): no control may lie under it, where the desktop would cut it off.
TEST(BuiltInTemplates, TitleBarsCoverNoControl) {
    constexpr LONG kTitleBarUnits = 12;
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        // Notebook pages have no title bar, so their controls may use the full height.
        if ((dialog.frameStyle & FCF_TITLEBAR) == 0) {
            continue;
        }
        for (const ControlTemplate& c : dialog.controls) {
            // Positions count from the bottom edge upwards, so y plus cy is a control's top. In a
            // dialog 112 units high no control may reach above 100.
            EXPECT_LE(c.y + c.cy, dialog.cy - kTitleBarUnits)
                << "template " << dialogId << " control " << c.id << " \"" << c.text << "\"";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Mnemonics: one Alt+letter, one action

// The letter that Alt and a key reaches a control by: the character after the first "~" that
// stands before one, in capitals; 0 for a text without one. The texts of fields and lists are
// data, never labels.
char MnemonicOf(const ControlTemplate& c) {
    // Entry fields, lists, comboboxes, notebooks and icons are turned away before their text is
    // read, so a tilde in their contents can never claim a letter.
    if (c.kind != kStatic && c.kind != kGroupBox && c.kind != kPush && c.kind != kCheck &&
        c.kind != kRadio) {
        return 0;
    }
    const std::size_t tilde = c.text.find('~');
    // A tilde as the last character has nothing after it to mark, so it counts as no mnemonic, and
    // the index below stays inside the text.
    if (tilde == std::string::npos || tilde + 1 >= c.text.size()) {
        return 0;
    }
    // "Cha~nges..." gives N, and so would a small or a capital letter after the tilde. The cast to
    // unsigned char is needed because toupper is undefined for the negative values that a plain
    // char can hold.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c.text[tilde + 1])));
}

// The controls of `windows` that claim each letter, named for a failure's message.
std::map<char, std::vector<std::string>> LettersOf(std::initializer_list<ULONG> windows) {
    std::map<char, std::vector<std::string>> letters;
    for (const ULONG id : windows) {
        for (const ControlTemplate& c : BuiltInTemplates().at(id).controls) {
            // Texts without a mnemonic are skipped here. Otherwise they would all gather under 0
            // and look like one key claimed many times.
            if (const char letter = MnemonicOf(c); letter != 0) {
                // The claim is written as the window's number and the text, for example 1:"~Save",
                // so that a failure names both controls that want the same key.
                letters[letter].push_back(std::to_string(id) + ":\"" + c.text + "\"");
            }
        }
    }
    return letters;
}

void ExpectEachLetterOnce(const std::map<char, std::vector<std::string>>& letters) {
    for (const auto& [letter, claimants] : letters) {
        // An entry exists only once a control has claimed its letter, so any size other than 1
        // means that two or more controls share it.
        EXPECT_EQ(claimants.size(), 1u)
            << "Alt+" << letter << " is claimed by " << ::testing::PrintToString(claimants);
    }
}

// The page on top and the main window are reachable at once: the main window's buttons keep
// letters that no page uses, so that no key does two things, and every one of them has one.
TEST(BuiltInTemplates, MainWindowAndEachPageClaimEachAltLetterOnce) {
    for (const ControlTemplate& c : BuiltInTemplates().at(1).controls) {
        // The notebook and the group boxes of the main window are not asked for a letter, only its
        // buttons are.
        if (c.kind == kPush) {
            EXPECT_NE(MnemonicOf(c), 0) << c.text;
        }
    }
    for (const ULONG page : kPageIds) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Each page is checked together with the main window and not with the other pages, as one
        // page is on top at a time. Pages 2 and 10 may therefore both use E for "~Enabled", but a
        // page may not take S, which belongs to the main window's "~Save".
        ExpectEachLetterOnce(LettersOf({1, page}));
    }
}

// A dialog holds the keyboard alone while it runs. Its buttons have letters, except OK and
// Cancel, which Enter and Escape press.
TEST(BuiltInTemplates, EachDialogClaimsEachAltLetterOnce) {
    // Each dialog is checked by itself, without the main window's letters. Template 22 can
    // therefore use S for its own "S~tatements" neighbour "~Save", as long as the letter occurs
    // once in that dialog.
    for (const ULONG dialog : {15u, 19u, 20u, 21u, 22u}) {
        SCOPED_TRACE("dialog " + std::to_string(dialog));
        ExpectEachLetterOnce(LettersOf({dialog}));
        for (const ControlTemplate& c : BuiltInTemplates().at(dialog).controls) {
            // The exception goes by the exact text. A button named "~Close" is not exempt and
            // needs its letter, even where it is the default button.
            if (c.kind == kPush && c.text != "OK" && c.text != "Cancel") {
                EXPECT_NE(MnemonicOf(c), 0) << c.text;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
    // The comparisons are strict, so controls that merely touch do not overlap: with one from 0 to
    // 50 and the next starting at 50, 50 < 50 is false. Two rectangles overlap when they do so in
    // both directions at once.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

bool Contains(const ControlTemplate& outer, const ControlTemplate& inner) {
    // Edges count as inside here, so a control may reach right up to the border of the box that
    // holds it.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// Returns the first match in template order, or null when there is none. The pointer leads into
// the dialog passed in and is good for as long as that dialog lives, which for the built-in
// templates is the whole run.
const ControlTemplate* Find(const DialogTemplate& dialog, ControlKind kind, const std::string& text,
                            LONG id = -1) {
    for (const ControlTemplate& c : dialog.controls) {
        // With an id given, the text is not looked at: the search for 101 with an empty text still
        // finds the box titled "Sample". Without one, the control must have the id -1 and exactly
        // this text, tilde included.
        if (c.kind == kind && c.id == id && (id != -1 || c.text == text)) {
            return &c;
        }
    }
    return nullptr;
}

TEST(BuiltInTemplates, ControlsLieInsideTheirWindowWithoutCoveringEachOther) {
    for (const auto& [dialogId, dialog] : BuiltInTemplates()) {
        for (size_t i = 0; i < dialog.controls.size(); ++i) {
            const ControlTemplate& a = dialog.controls[i];
            SCOPED_TRACE("template " + std::to_string(dialogId) + " control " +
                         std::to_string(a.id) + " \"" + a.text + "\"");
            EXPECT_GT(a.cx, 0);
            EXPECT_GT(a.cy, 0);
            // A control may touch the edges of its window but not cross them, although the reader
            // itself accepts a negative position.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= dialog.cx && a.y + a.cy <= dialog.cy);
            // Starting after i compares each pair once and never a control with itself.
            for (size_t j = i + 1; j < dialog.controls.size(); ++j) {
                const ControlTemplate& b = dialog.controls[j];
                // Group boxes are left out because they are meant to lie around other controls.
                // GroupBoxesSurroundWhatTheyFrame checks some of them.
                if (a.kind != kGroupBox && b.kind != kGroupBox) {
                    EXPECT_FALSE(Overlap(a, b)) << "overlaps " << b.id << " \"" << b.text << "\"";
                }
            }
        }
    }
}

TEST(BuiltInTemplates, GroupBoxesSurroundWhatTheyFrame) {
    struct Framed {
        ULONG dialog;
        std::string box;
        std::vector<LONG> ids;
    };
    // The box is named by its text and its contents by their ids. Labels have the id -1 and cannot
    // be told apart by it, so none is listed.
    const Framed cases[] = {
        {1, "Main", {990, 993, 994}},   {1, "Optimize", {996, 997}},
        {3, "Autostart", {3, 4, 5, 6}}, {3, "Restart Objects", {7, 8, 9, 10}},
        {8, "~Priority", {4, 6}},
    };
    for (const Framed& f : cases) {
        const DialogTemplate& dialog = BuiltInTemplates().at(f.dialog);
        const ControlTemplate* box = Find(dialog, kGroupBox, f.box);
        // The pointer is used in the loop below, so a box that is missing or renamed must end the
        // test here.
        ASSERT_TRUE(box) << f.box;
        for (LONG id : f.ids) {
            for (const ControlTemplate& c : dialog.controls) {
                if (c.id == id) {
                    EXPECT_TRUE(Contains(*box, c)) << f.box << " " << id;
                }
            }
        }
    }
    // The Sample group holds the lines the dialog will insert, and not the fields they come from.
    const DialogTemplate& comments = BuiltInTemplates().at(15);
    // This group box has an id of its own, so it is found by 101 and the empty text plays no part.
    const ControlTemplate* sample = Find(comments, kGroupBox, "", 101);
    ASSERT_TRUE(sample);
    for (const ControlTemplate& c : comments.controls) {
        if (c.kind == kEntry || c.kind == kStatic) {
            // The two lines that show the sample have the ids 5 and 6, but their labels have -1
            // and can be told only by how their text begins.
            const bool sampleLine = c.id == 5 || c.id == 6 || c.text.rfind("First line", 0) == 0;
            // The comparison goes both ways: a sample line outside the box fails, and so does an
            // entry field or its label inside it. The buttons are not looked at.
            EXPECT_EQ(Contains(*sample, c), sampleLine) << c.id << " " << c.text;
        }
    }
}

TEST(BuiltInTemplates, PagesShareOneSizeAndTheNotebookStandsAboveTheButtons) {
    for (ULONG id : kPageIds) {
        const DialogTemplate& page = BuiltInTemplates().at(id);
        // All pages have to be 260 by 150, the same numbers the notebook is measured against at
        // the end of this test.
        EXPECT_EQ(page.cx, 260) << "page " << id;
        EXPECT_EQ(page.cy, 150) << "page " << id;
        // The page title stands at the top, inside its untitled frame.
        const ControlTemplate& title =
            *std::find_if(page.controls.begin(), page.controls.end(),
                          [](const ControlTemplate& c) { return c.kind == kStatic; });
        // The title is taken to be the page's first static control. The rows of kRows hold the
        // templates to that order, so a label placed before the title in a template would be
        // measured in its stead.
        bool framed = false;
        for (const ControlTemplate& c : page.controls) {
            // One untitled frame around the title is enough. Pages 2 and 4, for example, have a
            // second one elsewhere, so a frame that does not hold the title is no failure.
            if (IsUntitledFrame(c) && Contains(c, title)) {
                framed = true;
            }
            // The title is a reference into the page's own list, so comparing addresses leaves out
            // exactly that control, even if another had the same text. Group boxes are left out
            // because the title's own frame reaches above it.
            if (&c != &title && c.kind != kGroupBox) {
                // With y counting upwards this asks that a control's top lies below the title's
                // lower edge. The strict comparison also rules out touching it.
                EXPECT_LT(c.y + c.cy, title.y) << "page " << id << " control " << c.id;
            }
        }
        EXPECT_TRUE(framed) << "page " << id;
    }
    const DialogTemplate& main = BuiltInTemplates().at(1);
    const ControlTemplate* notebook = Find(main, kNotebook, "", 2);
    ASSERT_TRUE(notebook);
    // The notebook must be at least as large as a page in both directions, or a page of 260 by 150
    // could not fit into it.
    EXPECT_GE(notebook->cx, 260);
    EXPECT_GE(notebook->cy, 150);
    for (const ControlTemplate& c : main.controls) {
        if (c.kind == kPush) {
            // The same upward count as for the pages: a button's top must stay below the
            // notebook's lower edge.
            EXPECT_LT(c.y + c.cy, notebook->y) << c.text;
        }
    }
}

}  // namespace
}  // namespace tollvane
