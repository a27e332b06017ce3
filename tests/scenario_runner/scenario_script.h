#pragma once
// A scenario: the commands of a scenario file (tests/scenarios/README.md), read into a list that
// the player runs from the top. Included files are read in place; file contents are read into
// bytes; every command keeps the line that a failure names.

#include <optional>
#include <string>
#include <vector>

namespace scenario {

enum class Verb {
    // The machine and the files; allowed at any time.
    Drive,          // drive D
    Boot,           // boot D
    Memory,         // memory BYTES
    Clock,          // clock YYYY-MM-DD HH:MM[:SS]
    NoHelp,         // nohelp
    History,        // history blocked | history open
    Stamp,          // stamp PATH YYYY-MM-DD HH:MM[:SS]
    Sessions,       // sessions fail | sessions succeed
    Profile,        // profile KEY=VALUE
    File,           // file PATH [lf] [noeol] ... end
    Remove,         // remove PATH
    Copy,           // copy PATH NEWPATH
    MakeDirectory,  // dir PATH
    ReplaceLine,    // replace PATH OLD | NEW
    DropLine,       // drop PATH TEXT
    AppendLine,     // append PATH TEXT
    AnswerFile,     // answer file PATH
    AnswerCancel,   // answer cancel
    // The program.
    Run,  // run [ARG...]
    // The user's actions on the windows.
    Page,         // page TAB
    Type,         // type ID TEXT
    Click,        // click ID
    Select,       // select ID INDEX
    Enter,        // enter
    Escape,       // escape
    Focus,        // focus ID
    Close,        // close
    CloseDialog,  // close dialog
    // Answering a message box.
    Answer,     // answer Yes|No|OK|Save|Discard|Cancel
    ExpectBox,  // expect box TITLE | TEXT
    // What the windows show.
    ExpectText,        // expect text ID TEXT
    ExpectCheck,       // expect check ID 0|1
    ExpectEnabled,     // expect enabled ID 0|1
    ExpectFocus,       // expect focus ID
    ExpectItems,       // expect items ID A|B|C
    ExpectSelected,    // expect selected ID INDEX|none
    ExpectLimit,       // expect limit ID N
    ExpectTitle,       // expect title TEXT
    ExpectDialog,      // expect dialog N|none
    ExpectPage,        // expect page TAB
    ExpectTabs,        // expect tabs A|B|C
    ExpectHelp,        // expect help PANEL|none
    ExpectSession,     // expect session COMMAND LINE | expect session none
    ExpectFileDialog,  // expect filedialog TITLE | INITIAL
    ExpectSwitch,      // expect switch TITLE
    ExpectEnded,       // expect ended
    // The files and the profile.
    ExpectFile,       // expect file PATH [lf] [noeol] ... end
    ExpectHas,        // expect has PATH TEXT
    ExpectLacks,      // expect lacks PATH TEXT
    ExpectLine,       // expect line PATH N TEXT
    ExpectNoFile,     // expect nofile PATH
    ExpectUnchanged,  // expect unchanged PATH [below N]
    ExpectChanged,    // expect changed PATH [below N] ... end
    ExpectProfile,    // expect profile KEY=VALUE
    ExpectNoProfile,  // expect noprofile KEY
    ExpectVersions,   // expect versions PATH KIND|KIND...
    // The main window's status line (`number` the part, TVSL_FILES...).
    ExpectStatus,  // expect status files|saved|check TEXT
    ClickStatus,   // click status check
};

// What a command needs for it to make sense, which decides where in a run it may stand.
enum class Needs {
    Nothing,      // the machine, the files, the profile: before, during or after a run
    NoProgram,    // run, expect ended: only while the program is not running
    Windows,      // the user's actions: the program running and no message box showing
    WindowState,  // what the windows show: the program running (a message box may show)
    MessageBox,   // answer, expect box: a message box showing
};

Needs NeedsOf(Verb verb);

// A control: `id` on the window that control ids refer to, or on the main window.
struct ControlRef {
    bool main = false;
    long id = 0;
};

// The clock as a scenario sets it.
struct ClockTime {
    int year = 2000, month = 1, day = 1, hours = 12, minutes = 0, seconds = 0;
};

// One line of a file changed: replace (the first line that reads `line` reads `replacement`),
// drop (the first line that reads `line` is removed), append (a line `line` after the last).
struct LineEdit {
    enum class Kind { Replace, Drop, Append };
    Kind kind = Kind::Replace;
    std::string line;
    std::string replacement;
};

struct Command {
    Verb verb = Verb::Run;
    int line = 0;       // the line in the scenario file (for an included command, the include)
    std::string where;  // for an included command: "FILE line N", else empty
    ControlRef control;
    std::string text;    // the text, path, tab, title, key, command line, answer
    std::string second;  // the second text: a box's text, a profile value, a dialog's pattern
    std::vector<LineEdit> edits;  // replace, drop, append: one; expect changed: the changes
    long number = 0;    // an index, panel, template, limit, line number, memory size, 0 or 1
    bool none = false;  // "none" in place of a number or a text
    std::string bytes;  // the file's bytes (file, expect file)
    std::vector<std::string> arguments;  // run
    ClockTime clock;
};

struct Script {
    std::vector<Command> commands;
};

// Reads a scenario file. nullopt, with "line N: what is wrong" in `error`, when a line cannot be
// read as a command.
std::optional<Script> ReadScript(const std::string& path, std::string* error);

// Reads scenario text as if it stood in the file `path` (includes resolve against its
// directory).
std::optional<Script> ParseScript(const std::string& text, const std::string& path,
                                  std::string* error);

// A text for a message: in double quotes, with line ends, Ctrl-Z and other control characters
// written out (\r, \n, ^Z, \xNN).
std::string Quoted(const std::string& text);

}  // namespace scenario
