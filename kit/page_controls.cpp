#include "kit/page_controls.h"

#include <map>

#include "kit/controls.h"

namespace {

// What one page showed after its last Load, and what each of its statements read in the file.
struct ShownPage {
    const PageControls* table = nullptr;
    std::vector<ControlState> controls;              // in the order of the control table
    std::vector<std::optional<std::string>> values;  // in the order of the statement table
    StatementSet written = 0;                        // written since the Save began
};

// The one owner of what the pages showed, by page window. A page whose window is gone without
// its WM_DESTROY (the window system was reset) is dropped when met.
std::map<HWND, ShownPage>& ShownPages() {
    static std::map<HWND, ShownPage> pages;
    std::erase_if(pages, [](const auto& entry) { return !WinIsWindow(NULLHANDLE, entry.first); });
    return pages;
}

ControlState StateOf(HWND page, const ControlRow& row) {
    ControlState state;
    switch (row.kind) {
        case ControlKind::Text:
            state.text = FieldText(page, row.id);
            break;
        case ControlKind::Check:
            state.checked = IsChecked(page, row.id);
            break;
        case ControlKind::Items:
            state.items = ListItems(page, row.id);
            break;
    }
    return state;
}

std::optional<std::string> ValueInFile(const StatementRow& row) {
    return FindStatement(*row.file, row.form, row.key);
}

// The value of every row in its file, each file read once for all its rows.
std::vector<std::optional<std::string>> ValuesInFiles(std::span<const StatementRow> rows) {
    std::vector<std::optional<std::string>> values(rows.size());
    std::vector<bool> done(rows.size(), false);
    for (std::size_t first = 0; first < rows.size(); ++first) {
        if (done[first]) {
            continue;
        }
        const std::string* file = rows[first].file;
        std::vector<std::size_t> ofFile;
        std::vector<StatementQuery> queries;
        for (std::size_t i = first; i < rows.size(); ++i) {
            if (rows[i].file == file) {
                ofFile.push_back(i);
                queries.push_back({rows[i].form, rows[i].key});
                done[i] = true;
            }
        }
        std::vector<std::optional<std::string>> found = FindStatements(*file, queries);
        for (std::size_t q = 0; q < ofFile.size(); ++q) {
            values[ofFile[q]] = std::move(found[q]);
        }
    }
    return values;
}

StatementSet Changed(HWND window, const ShownPage& page) {
    StatementSet changed = 0;
    const std::span<const ControlRow> rows = page.table->controls;
    for (std::size_t i = 0; i < rows.size() && i < page.controls.size(); ++i) {
        if ((changed & rows[i].feeds) != rows[i].feeds &&
            StateOf(window, rows[i]) != page.controls[i]) {
            changed |= rows[i].feeds;
        }
    }
    return changed;
}

}  // namespace

void RecordShownControls(HWND page, const PageControls& table) {
    ShownPage shown;
    shown.table = &table;
    for (const ControlRow& row : table.controls) {
        shown.controls.push_back(StateOf(page, row));
    }
    shown.values = ValuesInFiles(table.statements);
    ShownPages()[page] = std::move(shown);
}

void ForgetShownControls(HWND page) {
    ShownPages().erase(page);
}

StatementSet ChangedStatements(HWND page) {
    const auto found = ShownPages().find(page);
    return found == ShownPages().end() ? 0 : Changed(page, found->second);
}

bool AnyStatementChanged() {
    for (const auto& [window, page] : ShownPages()) {
        if (Changed(window, page) != 0) {
            return true;
        }
    }
    return false;
}

bool FileHasChangedStatements(const std::string* file) {
    for (const auto& [window, page] : ShownPages()) {
        const StatementSet changed = Changed(window, page);
        const std::span<const StatementRow> rows = page.table->statements;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if ((changed & Statement(static_cast<unsigned>(i))) != 0 && rows[i].file == file) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::string> LoadedValue(HWND page, std::size_t statement) {
    const auto found = ShownPages().find(page);
    if (found == ShownPages().end() || statement >= found->second.values.size()) {
        return std::nullopt;
    }
    return found->second.values[statement];
}

void NoteStatementWritten(HWND window, std::size_t statement) {
    const auto found = ShownPages().find(window);
    if (found == ShownPages().end() || statement >= found->second.values.size()) {
        return;
    }
    ShownPage& page = found->second;
    page.values[statement] = ValueInFile(page.table->statements[statement]);
    page.written |= Statement(static_cast<unsigned>(statement));
    const std::span<const ControlRow> rows = page.table->controls;
    for (std::size_t i = 0; i < rows.size() && i < page.controls.size(); ++i) {
        if ((rows[i].feeds & ~page.written) == 0) {
            page.controls[i] = StateOf(window, rows[i]);
        }
    }
}

void ForgetWrittenStatements() {
    for (auto& [window, page] : ShownPages()) {
        page.written = 0;
    }
}

const PageControls* ControlsOf(HWND page) {
    const auto found = ShownPages().find(page);
    return found == ShownPages().end() ? nullptr : found->second.table;
}

ControlMemo KeepUndoControls(HWND page, const PageControls& table) {
    ControlMemo memo;
    for (const ControlRow& row : table.controls) {
        if (row.undo) {
            memo.push_back(StateOf(page, row));
        }
    }
    return memo;
}

void PutUndoControlsBack(HWND page, const PageControls& table, const ControlMemo& memo) {
    // Unchecked first: checking a radio button unchecks its group, so the checked one comes last.
    for (const bool checkedPass : {false, true}) {
        std::size_t at = 0;
        for (const ControlRow& row : table.controls) {
            if (!row.undo) {
                continue;
            }
            if (at >= memo.size()) {
                return;
            }
            const ControlState& state = memo[at++];
            if (row.kind == ControlKind::Check) {
                if (state.checked == checkedPass) {
                    SetCheck(page, row.id, state.checked);
                }
            } else if (checkedPass) {
                continue;  // texts and items go back once, in the first pass
            } else if (row.kind == ControlKind::Text) {
                SetFieldText(page, row.id, state.text);
            } else {
                DeleteAllItems(page, row.id);
                for (const std::string& item : state.items) {
                    InsertItem(page, row.id, LIT_END, item);
                }
            }
        }
    }
}
