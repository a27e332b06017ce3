#pragma once
// A page's controls and the statements they feed, listed once per page in two tables. From them
// the kit records what the page showed right after each Load (every field's text exactly, every
// check, every list's items), tells at Save which statements the user changed since, and keeps
// the page's Undo memo. A statement counts as changed when a control that feeds it differs from
// what that Load showed: typing, Optimize, a check box or a list edit change it; Undo, or typing
// the old text back exactly, does not. A Save writes only changed statements, so every other
// line of the files keeps its bytes, and another program's edit of a statement the user did not
// touch stays.
//
// A page's source:
//
//     constexpr StatementSet kBuffers = Statement(0);
//     const ControlRow kControls[] = {{3, ControlKind::Text, kBuffers, true}, ...};
//     const StatementRow kStatements[] = {{&ConfigFile, "CONFIG.SYS",
//                                          StatementForm::Setting, "BUFFERS=", ProposeBuffers}};
//     const PageControls Controls = {kControls, kStatements};
//     const PageRows Rows = {7, DestroyThePage, MessageTable, CommandTable, &Controls};

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/pm.h"

// How a control's state is read: an entry field's (or combo box's) text, a check box's or radio
// button's check, a list's items.
enum class ControlKind { Text, Check, Items };

// A set of a page's statements, a bit for each row of its statement table.
using StatementSet = unsigned;
constexpr StatementSet Statement(unsigned row) {
    return 1U << row;
}

struct ControlRow {
    ULONG id;
    ControlKind kind;
    StatementSet feeds;  // the statements whose value this control makes
    bool undo;           // kept by the page's Undo memo
};

// What a Save makes of a statement from the controls: it stays as the file has it, it is
// written with `value` after its key, or its lines are removed.
struct Proposal {
    enum Kind { Keep, Write, Remove };
    Kind kind = Keep;
    std::string value;
};

struct StatementRow {
    const std::string* file;  // the file setting: &ConfigFile or &AutoexecFile
    const char* fileName;     // "CONFIG.SYS" or "AUTOEXEC.BAT", as the status line names it
    StatementForm form;       // how its value is looked up
    const char* key;          // as the page writes it ("SET PATH=", "PATH ", "IFS=")
    Proposal (*propose)(HWND page);
};

struct PageControls {
    std::span<const ControlRow> controls;
    std::span<const StatementRow> statements;
};

// One control's state.
struct ControlState {
    std::string text;
    bool checked = false;
    std::vector<std::string> items;
    bool operator==(const ControlState&) const = default;
};

// A page's Undo memo: the states of the controls that its Undo covers, in table order.
using ControlMemo = std::vector<ControlState>;

// What the page shows now, and the value each of its statements had in the file (each file read
// once for all its statements on the page): recorded after every Load (the page procedure does
// it), forgotten when the page is destroyed.
void RecordShownControls(HWND page, const PageControls& table);
void ForgetShownControls(HWND page);

// The statements of the page whose controls differ from what the last Load showed; none for a
// page that has recorded nothing.
StatementSet ChangedStatements(HWND page);
// Whether any page has a changed statement.
bool AnyStatementChanged();
// Whether a statement of `file` (a file setting: &ConfigFile, &AutoexecFile) is changed on any
// page: the files a Save will write.
bool FileHasChangedStatements(const std::string* file);

// The value the statement had in the file when the page last loaded it; nullopt when no line
// held it.
std::optional<std::string> LoadedValue(HWND page, std::size_t statement);

// After a statement was written: its value in the file now is the loaded one, and the controls
// that feed only statements written since the Save began count as showing what is saved (a
// page whose Save failed keeps its typed values, and what it did write is not written again).
void NoteStatementWritten(HWND page, std::size_t statement);
// A Save begins: no statement has been written by it yet.
void ForgetWrittenStatements();

// The table that the page recorded with; nullptr for a page that has recorded nothing.
const PageControls* ControlsOf(HWND page);

// The Undo memo of the controls that the page's Undo covers, and putting it back. Check states
// go back unchecked ones first, so that a radio group gets back exactly its choice, also none.
ControlMemo KeepUndoControls(HWND page, const PageControls& table);
void PutUndoControlsBack(HWND page, const PageControls& table, const ControlMemo& memo);
