#include "kit/statement_writes.h"

#include <set>

#include "kit/file_settings.h"
#include "kit/message_boxes.h"

namespace {

// Another program that keeps rewriting a statement while the user answers is asked about this
// many times; then the write counts as failed.
constexpr int kMostQuestions = 5;

struct SaveState {
    std::vector<SaveFailure> failures;
    std::set<HWND> keptPages;
};

SaveState& State() {
    static SaveState state;
    return state;
}

// Whether the file holds already what the Save would make of the statement: then nothing the
// other program did would be lost.
bool AlreadyAsProposed(const std::optional<std::string>& now, const Proposal& proposal) {
    switch (proposal.kind) {
        case Proposal::Write:
            return now && *now == proposal.value;
        case Proposal::Remove:
            return !now;
        case Proposal::Keep:
            break;
    }
    return true;
}

void NoteFailure(HWND page, const StatementRow& row) {
    const FailureDetail& detail = LastFailureDetail();
    State().failures.push_back(
        {row.fileName, DescribeFailure(detail.file, detail.hostPath, detail.reason)});
    State().keptPages.insert(page);
}

}  // namespace

std::string OtherProgramQuestion(const StatementRow& row, const std::optional<std::string>& now,
                                 const Proposal& proposal) {
    // A command's key ends in its blank ("PATH "), which the question does not show.
    std::string key = row.key;
    while (!key.empty() && key.back() == ' ') {
        key.pop_back();
    }
    std::string text = std::string(row.fileName) +
                       " was changed by another program since Tollvane read it: " + key;
    if (!now) {
        text += " is no longer there.";
    } else {
        text += " now reads " + *now + ".";
    }
    if (proposal.kind == Proposal::Remove) {
        return text + " Remove it?";
    }
    return text +
           (now ? " Write " + proposal.value + " over it?" : " Write " + proposal.value + "?");
}

WriteOutcome WriteStatement(HWND page, std::size_t statement,
                            const std::function<ResultText()>& change, ResultText& result) {
    result.clear();
    const PageControls* table = ControlsOf(page);
    if (table == nullptr || statement >= table->statements.size()) {
        result = change();
        return result.empty() ? WriteOutcome::Written : WriteOutcome::Failed;
    }
    const StatementRow& row = table->statements[statement];
    const Proposal proposal = row.propose(page);
    const std::optional<std::string> loaded = LoadedValue(page, statement);
    for (int asked = 0; asked <= kMostQuestions; ++asked) {
        // A file that cannot be read is no other program's removal: the change then reports
        // the failure itself, and the page keeps what the user typed.
        bool readable = false;
        const std::optional<std::string> found =
            FindStatement(*row.file, row.form, row.key, readable);
        const std::optional<std::string> now = readable ? found : loaded;
        if (now != loaded && !AlreadyAsProposed(now, proposal) &&
            AskQuestion(page, OtherProgramQuestion(row, now, proposal), "Warning") != MBID_YES) {
            return WriteOutcome::Declined;
        }
        {
            const ExpectedStatementScope expected(*row.file, row.form, row.key, now);
            result = change();
        }
        if (result != kStatementChangedMeanwhile) {
            break;
        }
    }
    if (!result.empty()) {
        NoteFailure(page, row);
        return WriteOutcome::Failed;
    }
    NoteStatementWritten(page, statement);
    return WriteOutcome::Written;
}

void BeginSaveReport() {
    State() = {};
    ForgetWrittenStatements();
}

const std::vector<SaveFailure>& SaveFailures() {
    return State().failures;
}

bool KeepsUnsavedInput(HWND page) {
    return State().keptPages.count(page) != 0;
}

void EndSaveRefresh() {
    State().keptPages.clear();
}

std::vector<PendingChange> PendingChanges(std::span<const HWND> pages) {
    std::vector<PendingChange> changes;
    for (const HWND page : pages) {
        const PageControls* table = ControlsOf(page);
        if (table == nullptr) {
            continue;
        }
        const StatementSet changed = ChangedStatements(page);
        for (std::size_t i = 0; i < table->statements.size(); ++i) {
            if ((changed & Statement(static_cast<unsigned>(i))) == 0) {
                continue;
            }
            const StatementRow& row = table->statements[i];
            const Proposal proposal = row.propose(page);
            if (proposal.kind == Proposal::Keep) {
                continue;
            }
            const std::optional<std::string> now = FindStatement(*row.file, row.form, row.key);
            PendingChange pending{
                row.fileName, now ? row.key + *now : std::string(),
                proposal.kind == Proposal::Write ? row.key + proposal.value : std::string()};
            if (pending.oldLine != pending.newLine) {
                changes.push_back(std::move(pending));
            }
        }
    }
    return changes;
}

WriteOutcome SaveStatement(HWND page, std::size_t statement, ResultText& result) {
    const PageControls* table = ControlsOf(page);
    if (table == nullptr || statement >= table->statements.size()) {
        result.clear();
        return WriteOutcome::Written;
    }
    const StatementRow& row = table->statements[statement];
    const std::string& temp = row.file == &AutoexecFile ? AutoexecTemp : ConfigTemp;
    return WriteStatement(
        page, statement,
        [&]() -> ResultText {
            const Proposal proposal = row.propose(page);
            switch (proposal.kind) {
                case Proposal::Write:
                    return WriteSetting(*row.file, temp, row.key, proposal.value);
                case Proposal::Remove:
                    return DeleteSetting(*row.file, temp, row.key);
                case Proposal::Keep:
                    break;
            }
            return {};
        },
        result);
}
