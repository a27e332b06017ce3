#include "app/history_commands.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/boot_check_status.h"
#include "app/status_line.h"
#include "dialogs/backups_restore.h"
#include "history/file_as_read.h"
#include "history/run_steps.h"
#include "history/version_store.h"
#include "kit/command_ids.h"
#include "kit/controls.h"
#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "kit/page_controls.h"
#include "kit/page_windows.h"

namespace history = tollvane::history;

namespace {

// What the versions that Undo last and Undo all keep of the texts they replace are made by.
constexpr history::VersionKind kUndoLastKind = history::VersionKind::UndoLast;
constexpr history::VersionKind kUndoAllKind = history::VersionKind::UndoAll;

// The User settings page's fields with the file names that a Save takes.
constexpr ULONG kConfigField = 7;
constexpr ULONG kAutoexecField = 8;

struct NamedFile {
    std::string name;  // "CONFIG.SYS" or "AUTOEXEC.BAT"
    std::string hostFile;
};

// A file as it stood when the Save began.
struct FileBeforeSave {
    NamedFile file;
    history::FileAsRead before;
    bool added = false;  // a new version was written for it
    int number = 0;
    std::optional<history::FileAsRead> after;  // as the Save's last write left it
};

std::vector<FileBeforeSave> PendingFiles;

// The files a Save can change: the edited ones, and those that the User settings page's fields
// name, which the Save takes before its comments go to the top of the files. Each host file
// once.
std::vector<NamedFile> FilesOfSave() {
    const HWND userPage = PageWindows[PageUserSettings];
    const std::pair<std::string, std::string> paths[] = {
        {"CONFIG.SYS", ConfigFile},
        {"AUTOEXEC.BAT", AutoexecFile},
        {"", userPage != NULLHANDLE ? FieldText(userPage, kConfigField) : ""},
        {"", userPage != NULLHANDLE ? FieldText(userPage, kAutoexecField) : ""},
    };
    std::vector<NamedFile> files;
    for (std::size_t index = 0; index < std::size(paths); ++index) {
        const auto& [name, path] = paths[index];
        // Mostly the fields name the edited files themselves: a path given before is that file.
        bool given = path.empty();
        for (std::size_t before = 0; before < index && !given; ++before) {
            given = paths[before].second == path;
        }
        if (given) {
            continue;
        }
        const std::optional<std::string> host = history::HostFileOf(path);
        if (!host) {
            continue;  // on no mapped drive: no Save can change it either
        }
        bool seen = false;
        for (const NamedFile& file : files) {
            seen = seen || file.hostFile == *host;
        }
        if (!seen) {
            // A file newly typed on the User settings page is named by its path.
            files.push_back({name.empty() ? path : name, *host});
        }
    }
    return files;
}

// The edited files that a page has a changed statement of: the only ones a Save writes (its
// comments go only into files it changed).
std::vector<NamedFile> FilesSaveWillChange() {
    std::vector<NamedFile> files;
    for (const auto& [name, setting] :
         {std::pair<std::string, const std::string*>{"CONFIG.SYS", &ConfigFile},
          {"AUTOEXEC.BAT", &AutoexecFile}}) {
        if (!FileHasChangedStatements(setting)) {
            continue;
        }
        const std::optional<std::string> host = history::HostFileOf(*setting);
        bool seen = false;
        for (const NamedFile& file : files) {
            seen = seen || (host && file.hostFile == *host);
        }
        if (host && !seen) {
            files.push_back({name, *host});
        }
    }
    return files;
}

// "CONFIG.SYS", "CONFIG.SYS and AUTOEXEC.BAT".
std::string NamesOf(const std::vector<history::FileChange>& changes) {
    std::string names;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == changes.size() ? " and " : ", ") + changes[i].name;
    }
    return names;
}

// The files that another program changed after this run last left them: their text now is not
// what the step left.
std::string ChangedMeanwhile(const std::vector<history::FileChange>& changes,
                             const std::string& when) {
    std::string text;
    for (const history::FileChange& change : changes) {
        const std::optional<history::FileAsRead> now = history::ReadFileText(change.hostFile);
        if (now && now->bytes() != change.after.view()) {
            text += change.name + " was changed by another program after " + when +
                    ": what it holds now is kept as a version first. ";
        }
    }
    return text;
}

// Puts each file back to its text before, keeping what it holds as a version made by `kind`;
// the files that could not be put back stay in `changes`. True when all were.
bool PutBack(HWND frame, std::vector<history::FileChange>& changes,
             history::StepText history::FileChange::*text, history::VersionKind kind) {
    std::vector<history::FileChange> left;
    for (history::FileChange& change : changes) {
        if (!PutTextBack(frame, change.name, change.hostFile, (change.*text).view(), kind)) {
            left.push_back(change);
        }
    }
    changes = std::move(left);
    return changes.empty();
}

// After a step was taken back: the pages, the status line and the buttons show the files now.
void ShowStepTakenBack(HWND frame, const std::string& text) {
    ShowFilesPutBack(frame, text);
    ShowFilesStatus(frame);
}

}  // namespace

void KeepStartOfRun(HWND frame) {
    history::ForgetRun();
    const history::LeftoversScope leftovers;  // looked for once for the files' keeps
    for (const NamedFile& file : FilesOfSave()) {
        const std::optional<history::FileAsRead> text = history::ReadFileText(file.hostFile);
        if (text && text->exists) {
            history::StartOfRunTexts[file.hostFile] = text->held;
            // A copy that cannot be kept now is asked about when a Save would change the file.
            history::KeepVersion(file.hostFile, text->bytes(), history::VersionKind::StartOfRun,
                                 text->held);
        }
    }
    ShowUndoButtons(frame);
}

bool KeepVersionsBeforeSave(HWND frame) {
    PendingFiles.clear();
    const history::LeftoversScope leftovers;  // looked for once for the files' keeps
    for (const NamedFile& file : FilesSaveWillChange()) {
        const std::optional<history::FileAsRead> text = history::ReadFileText(file.hostFile);
        if (!text || !text->exists) {
            continue;  // a Save cannot change a file that cannot be read
        }
        const history::KeepOutcome kept = history::KeepVersion(
            file.hostFile, text->bytes(), history::VersionKind::Save, text->held);
        if (!kept.kept &&
            AskWithoutCopy(frame, "Unable to keep a copy of " + file.name + " before saving (" +
                                      kept.reason + "). Save anyway?") != MBID_YES) {
            // The copies kept for the files before stay: they hold texts that were there.
            PendingFiles.clear();
            return false;
        }
        PendingFiles.push_back({file, *text, kept.added, kept.number, std::nullopt});
    }
    return true;
}

void NoteSaveWritesEnded() {
    for (FileBeforeSave& file : PendingFiles) {
        file.after = history::ReadFileText(file.file.hostFile);
    }
}

void RecordSaveInHistory(HWND frame) {
    history::RunStep step{"Save", {}};
    for (const FileBeforeSave& file : PendingFiles) {
        const std::optional<history::FileAsRead>& now = file.after;
        if (now && now->exists && SameText(*now, file.before)) {
            if (file.added) {
                history::RemoveVersion(file.file.hostFile, file.number);
            }
            continue;
        }
        step.changes.push_back({file.file.name, file.file.hostFile, file.before.held,
                                now ? history::StepText(now->held) : history::StepText()});
    }
    PendingFiles.clear();
    history::AddRunStep(std::move(step));
    ShowUndoButtons(frame);
}

MRESULT UndoLast(HWND frame, ULONG, MPARAM, MPARAM) {
    if (history::RunSteps.empty()) {
        return 0;
    }
    history::RunStep& step = history::RunSteps.back();
    const std::string names = NamesOf(step.changes);
    const std::string when = "the last " + step.what;
    const std::string question =
        ChangedMeanwhile(step.changes, "that " + step.what) + "Put " + names + " back as " +
        (step.changes.size() == 1 ? "it was" : "they were") + " before " + when + "?";
    if (AskQuestion(frame, question, "Undo last") != MBID_YES) {
        return 0;
    }
    if (PutBack(frame, step.changes, &history::FileChange::before, kUndoLastKind)) {
        history::RunSteps.pop_back();
    }
    ShowStepTakenBack(frame, "Undone: " + names + " as before " + when);
    return 0;
}

MRESULT UndoAll(HWND frame, ULONG, MPARAM, MPARAM) {
    if (history::RunSteps.empty()) {
        return 0;
    }
    // Each file once: its text when the program started (else before the first step that
    // changed it), and what the last step that changed it left.
    std::vector<history::FileChange> files;
    for (const history::RunStep& step : history::RunSteps) {
        for (const history::FileChange& change : step.changes) {
            history::FileChange* known = nullptr;
            for (history::FileChange& file : files) {
                known = file.hostFile == change.hostFile ? &file : known;
            }
            if (known != nullptr) {
                known->after = change.after;
                continue;
            }
            history::FileChange file = change;
            if (auto start = history::StartOfRunTexts.find(change.hostFile);
                start != history::StartOfRunTexts.end()) {
                file.before = start->second;
            }
            files.push_back(std::move(file));
        }
    }
    const std::string names = NamesOf(files);
    const std::string question =
        ChangedMeanwhile(files, "the last change of this run") + "Put " + names + " back as " +
        (files.size() == 1 ? "it was" : "they were") + " when Tollvane started?";
    if (AskQuestion(frame, question, "Undo all") != MBID_YES) {
        return 0;
    }
    PutBack(frame, files, &history::FileChange::before, kUndoAllKind);
    // The steps keep only the files that could not be put back.
    std::vector<history::RunStep> left;
    for (history::RunStep& step : history::RunSteps) {
        history::RunStep kept{step.what, {}};
        for (history::FileChange& change : step.changes) {
            for (const history::FileChange& file : files) {
                if (file.hostFile == change.hostFile) {
                    kept.changes.push_back(change);
                    break;
                }
            }
        }
        if (!kept.changes.empty()) {
            left.push_back(std::move(kept));
        }
    }
    history::RunSteps = std::move(left);
    ShowStepTakenBack(frame, "Undone: " + names + " as when Tollvane started");
    return 0;
}

MRESULT Restart(HWND frame, ULONG, MPARAM, MPARAM) {
    if (AskQuestion(frame, "Read both files again and discard the changes on every page?",
                    "Restart") != MBID_YES) {
        return 0;
    }
    ReloadSettingsPages();
    // The User settings page shows the edited files and the stored comments choice again, and
    // no page offers to undo a proposal made before.
    WinSendMsg(PageWindows[PageUserSettings], WM_INITDLG, MPVOID, MPVOID);
    for (const HWND page : PageWindows) {
        if (page != NULLHANDLE && WinWindowFromID(page, CMD_PAGE_UNDO) != NULLHANDLE) {
            EnableControl(page, CMD_PAGE_UNDO, false);
        }
    }
    ShowFilesStatus(frame);
    ShowBootCheckStatus(frame);
    return 0;
}
