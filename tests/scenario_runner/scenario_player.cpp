/*
 * Plays the commands of a scenario against the program and stops at the first thing that differs
 * from what the scenario expects. Two processes share the work: the scenario process plays
 * commands while no program runs, and at `run` it forks a child that calls the program's main
 * function. In the child the program's own waits drive the script: its modal loops, message boxes
 * and file dialogs call back into the player, which plays commands until the wait is answered.
 * When the program returns, the child sends the position in the script through a pipe and the
 * scenario process goes on from there. A failed check reports one line and ends the process on the
 * spot, so code after a failed check does not run.
 */
#include "tests/scenario_runner/scenario_player.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/program_run.h"
#include "platform/base/clock.h"
#include "platform/base/host_drives.h"
#include "platform/base/sessions.h"
#include "platform/base_services.h"
#include "platform/display.h"
#include "platform/pm.h"
#include "platform/windows/user_actions.h"
#include "platform/windows/window_view.h"
#include "tests/scenario_runner/file_checks.h"
#include "tests/scenario_runner/history_checks.h"
#include "tests/scenario_runner/report_pipe.h"
#include "tests/scenario_runner/status_checks.h"
#include "tests/scenario_runner/window_lookup.h"

namespace scenario {

namespace {

using tollvane::SnapshotWindow;
using tollvane::WindowSnapshot;

constexpr const char* kApplication = "TOLV";
// A default that no profile value holds, to tell an absent key from a present one.
constexpr const char* kAbsent = "\x01(absent)\x01";
// The length limit given to the profile query, 1,048,576, so that a long value is compared whole
// and not by its beginning.
constexpr ULONG kWholeValue = 1u << 20;
// The low four bits of a message box style say which buttons it has. The style is masked with this
// before it is compared, so other bits make no difference: a style of 0x4034 counts as 4.
constexpr ULONG kButtonKinds = 0x000F;
// A line played after a run failed in a way that only the runner knows the line of.
constexpr int kLastPlayedLine = -1;

// Title first, then text, in one pair of quotes. The file dialog check uses the same form for a
// dialog's title and initial name.
std::string BoxText(const std::string& title, const std::string& text) {
    return Quoted(title + " | " + text);
}

// The month must be 1 to 12, because it picks an entry of the weekday table below. The time zone
// is left at 0, and the hundredths too, as a scenario's clock goes down to seconds.
DATETIME ToDateTime(const ClockTime& clock) {
    DATETIME time;
    time.year = static_cast<USHORT>(clock.year);
    time.month = static_cast<UCHAR>(clock.month);
    time.day = static_cast<UCHAR>(clock.day);
    time.hours = static_cast<UCHAR>(clock.hours);
    time.minutes = static_cast<UCHAR>(clock.minutes);
    time.seconds = static_cast<UCHAR>(clock.seconds);
    time.hundredths = 0;
    time.timezone = 0;
    // The day of the week, 0 for Sunday.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, so that a leap day comes at the end
    // of the counted year and the table needs no leap year case.
    int year = clock.year - (clock.month < 3 ? 1 : 0);
    // For 29 February 1996 the year is 1995 and the sum is 1995 + 498 - 19 + 4 + 3 + 29 = 2510;
    // the remainder by 7 is 4, a Thursday.
    time.weekday = static_cast<UCHAR>(
        (year + year / 4 - year / 100 + year / 400 + offsets[clock.month - 1] + clock.day) % 7);
    return time;
}

// The buttons of a message box style, by the names the scenario answers with.
bool HasButton(ULONG style, const std::string& answer) {
    switch (style & kButtonKinds) {
        case MB_OK:
            return answer == "OK";
        case MB_OKCANCEL:
            return answer == "OK" || answer == "Cancel";
        case MB_YESNO:
            return answer == "Yes" || answer == "No";
        case MB_SAVEDISCARDCANCEL:
            return answer == "Save" || answer == "Discard" || answer == "Cancel";
        // A style not listed here takes whatever answer the scenario gives, and AnswerId then
        // turns that answer into a button.
        default:
            return true;
    }
}

// Words for the failure message when HasButton has refused an answer. Its cases must stay in step
// with HasButton, or the message would name buttons other than those checked.
std::string ButtonsOf(ULONG style) {
    switch (style & kButtonKinds) {
        case MB_OK:
            return "OK";
        case MB_OKCANCEL:
            return "OK and Cancel";
        case MB_YESNO:
            return "Yes and No";
        case MB_SAVEDISCARDCANCEL:
            return "Save, Discard and Cancel";
        default:
            return "buttons of style " + std::to_string(style & kButtonKinds);
    }
}

// Anything that is not one of the five names below comes out as MBID_OK, "OK" itself included.
// AnswerMessageBox therefore asks HasButton first, so that a wrong name for a known style is
// reported and not taken for OK.
ULONG AnswerId(const std::string& answer) {
    if (answer == "Yes") {
        return MBID_YES;
    }
    if (answer == "No") {
        return MBID_NO;
    }
    if (answer == "Save") {
        return MBID_SAVE;
    }
    if (answer == "Discard") {
        return MBID_DISCARD;
    }
    if (answer == "Cancel") {
        return MBID_CANCEL;
    }
    return MBID_OK;
}

// Gives "A|B" for the items A and B, the form in which scenarios write lists, so that a whole list
// is compared as one text and its order counts. An empty list gives an empty text.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += (i == 0 ? "" : "|") + texts[i];
    }
    return joined;
}

// Takes the status from waitpid, which is called without options and so reports processes that
// have ended: either by a signal, which gives a text such as "signal 11 (Segmentation fault)", or
// by an exit with a status.
std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    }
    return "status " + std::to_string(WEXITSTATUS(status));
}

// What the user sees open, for a message about a scenario that ends too soon.
std::string DescribeOpenWindows() {
    if (HWND dialog = OpenDialog(); dialog != NULLHANDLE) {
        return DescribeDialog(dialog) + " is open";
    }
    return "the main window is open";
}

}  // namespace

// The one place where the script moves forward, shared by the scenario process, the modal loops
// and the message boxes, so that a command is played once whoever asks for it. At the end it
// returns null and stays there. The pointer leads into the script's own list, which must not
// change while commands are being played.
const Command* Player::Next() {
    if (cursor_ >= script_.commands.size()) {
        return nullptr;
    }
    const Command* command = &script_.commands[cursor_++];
    // Reported before the command is played: if the process dies during it, this line is the last
    // that the runner has read, and the failure is put there.
    ReportProgress(command->line);
    return command;
}

// Does not come back, since ReportFailure ends the process. The callers count on that: they go on
// to use an optional or a window handle after a failed check without returning first. While a
// message box is showing, its text is added, because the box is often the reason why a check sees
// something unexpected.
void Player::Fail(const Command& command, const std::string& message) {
    std::string text = command.where.empty() ? message : command.where + ": " + message;
    if (box_) {
        text += " (the message box " + BoxText(box_->title, box_->text) + " is showing)";
    }
    ReportFailure(command.line, text);
}

// ---------------------------------------------------------------------------------------------
// The scenario process.

void Player::Play() {
    // Plays commands while no program is running. Next is asked again after a `run`, and by then
    // the cursor stands behind the commands that the program's process has played.
    while (const Command* command = Next()) {
        switch (NeedsOf(command->verb)) {
            case Needs::Nothing:
                PlayMachineCommand(*command);
                break;
            case Needs::NoProgram:
                if (command->verb == Verb::Run) {
                    // Returns when the program has ended well; otherwise this process has ended
                    // too.
                    RunProgram(*command);
                } else if (!programRan_) {
                    Fail(*command, "the program has not been started");
                }
                break;
            // Commands about windows or message boxes need a running program. Reaching one here
            // means that the program ended earlier than the scenario thinks or that it was not
            // started, and the message tells which.
            default:
                Fail(*command,
                     programRan_ ? "the program has ended"
                                 : "the program has not been started (no `run` before this line)");
        }
    }
}

// Forks, lets the child run the program and play commands, and takes over the position where the
// child stopped. After the fork the two processes have separate memory: members that the child
// changes, such as the clock or the list of sessions, keep their old values here. Something new
// that must outlive the run has to travel through the pipe or through files.
void Player::RunProgram(const Command& run) {
    int fds[2];
    // Close-on-exec keeps the pipe out of other programs that either process may start; a copy of
    // the write end left open there would keep the read loop below waiting.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        Fail(run, std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    // Output still in the buffers would be copied by the fork and written twice, as the child
    // flushes its buffers too when it ends.
    std::fflush(nullptr);
    const pid_t program = ::fork();
    if (program < 0) {
        Fail(run, std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (program == 0) {
        ::close(fds[0]);
        continueFd_ = fds[1];
        // Does not return, it ends the child; the lines below belong to the parent alone.
        RunProgramHere(run);
    }
    ::close(fds[1]);
    // The parent has closed its own copy of the write end by now. With that copy open, the read
    // below would not see the end of the pipe even after the child is gone.
    std::string said;
    char buffer[256];
    // Reads to the end of the pipe, which comes when the child closes its end or dies, so a crash
    // does not leave the parent waiting. The text may arrive in pieces, and a read that a signal
    // interrupts is tried again.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    // A signal can interrupt the wait; it is then repeated, as the status is not filled in before
    // the child has been collected.
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Looked at before the position is read: a child that failed a check has written its report
    // line but no position, and the message about a missing position would hide the real failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kReportedFailure) {
        ::_exit(kReportedFailure);  // the program's process has said what failed
    }
    std::size_t next = 0;
    // "continue 12" sets the position to 12. Without such a text the child ended before it could
    // pass its place on, for example by a crash inside the program. The line is given as -1, so
    // that the reader of the report keeps the line of the last "at N".
    if (std::sscanf(said.c_str(), "continue %zu", &next) != 1) {
        ReportFailure(kLastPlayedLine, "the program's process ended with " +
                                           DescribeStatus(status) + " before the program returned");
    }
    // The position arrived, so the program itself returned 0, but the child then failed while
    // ending. A sanitizer that finds a leak at exit shows up here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ReportFailure(kLastPlayedLine, "the program returned, but its process then ended with " +
                                           DescribeStatus(status) +
                                           " (see the report on standard error)");
    }
    // If `run` was command 4 and the child played 5 to 11, the child sends 12. This process still
    // stood at 5 and would otherwise play the child's commands again.
    cursor_ = next;
    programRan_ = true;
    fileAnswers_.clear();  // the program's process used them
}

// The child's whole life: puts the test display, clock and session starter in place, runs the
// program, checks what is left over, sends the position and exits. The three must be set before
// the program starts, because it may use them from its first step.
void Player::RunProgramHere(const Command& run) {
    inProgram_ = true;
    runLine_ = run.line;
    // Until the first action is played, a message box or file dialog that nobody expects is blamed
    // on the `run` line, since starting the program is what brought it up.
    actionLine_ = run.line;
    display_.SetDriver(this);
    tollvane::SetDisplay(&display_);
    tollvane::SetClockOverride(ToDateTime(clock_));
    // Notes the session even when the start is made to fail, so a scenario can check what was
    // tried. The failure switch is read at the time of the call, so a `sessions` command played
    // while the program runs counts from the next start on.
    tollvane::SetSessionStarter([this](const std::string& program, const std::string& parameters) {
        sessions_.push_back(parameters.empty() ? program : program + " " + parameters);
        return sessionsFail_ ? ERROR_FILE_NOT_FOUND : NO_ERROR;
    });

    // The program's own file comes first, as in an ordinary argument list, and the arguments of
    // the `run` command follow.
    std::vector<std::string> arguments{sandbox_.ProgramFile()};
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    // The rest of the play happens inside this call: the program waits for its user and the
    // display asks this player, which takes the next commands from the script.
    const int code = TollvaneMain(arguments);

    if (code != 0) {
        Fail(run, "the program returned " + std::to_string(code) + ", expected 0");
    }
    // An answer that was not used means that the dialog the scenario counted on did not open. The
    // failure names the line of the oldest answer left. Answers given before `run` count too,
    // because the fork copied the queue.
    if (!fileAnswers_.empty()) {
        Fail(*fileAnswers_.front(), "the file dialog answered here never appeared");
    }
    // Sent after the checks above have passed, so that a position in the pipe tells the parent
    // that the program returned as expected. The cursor already points at the next command to
    // play.
    const std::string said = "continue " + std::to_string(cursor_) + "\n";
    if (::write(continueFd_, said.data(), said.size()) != static_cast<ssize_t>(said.size())) {
        ::_exit(1);
    }
    ::close(continueFd_);
    tollvane::SetDisplay(nullptr);
    std::fflush(nullptr);
    std::exit(0);  // a normal end, so that the leak check of a sanitizer build runs
}

// ---------------------------------------------------------------------------------------------
// The program's waits.

bool Player::DriveModalLoop(HWND dialog) {
    // A close played in the last call is judged here, as the window goes away only after control
    // is back in its loop. If the same window asks for another step, the close had no effect. If a
    // different window asks, the record no longer applies and is dropped.
    if (pendingClose_) {
        if (pendingClose_->window == dialog) {
            ReportFailure(pendingClose_->line, DescribeDialog(dialog) + " did not close");
        }
        pendingClose_.reset();
    }
    // Checks and machine commands are played one after the other without going back to the
    // program. An action leaves the loop, because after it another window may be open or this one
    // may be gone.
    for (;;) {
        const Command* command = Next();
        // The program still waits for its user but the script is at its end. The failure goes to
        // the `run` line, as no later command is at fault.
        if (command == nullptr) {
            ReportFailure(runLine_, "the program is still running at the end of the scenario (" +
                                        DescribeOpenWindows() + ")");
        }
        switch (NeedsOf(command->verb)) {
            case Needs::Nothing:
                PlayMachineCommand(*command);
                break;
            case Needs::WindowState:
                CheckWindowState(*command);
                break;
            case Needs::MessageBox:
                // This case has no break because Fail ends the process; the same holds for the
                // next one.
                Fail(*command, "no message box is showing (" + DescribeOpenWindows() + ")");
            case Needs::NoProgram:
                Fail(*command, command->verb == Verb::Run ? "the program is already running"
                                                          : "the program is still running");
            case Needs::Windows:
                // Set before the action is played: a message box or file dialog that opens during
                // the action takes this line as its cause.
                actionLine_ = command->line;
                PlayAction(*command);
                return true;  // the display looks whether the dialog is still open
        }
    }
}

// Called while the program is still in the middle of an action or of its start, so it runs nested
// inside PlayAction or the program's own code. It plays commands until one of them picks a button.
// Checks of the box and of the windows behind it may come before the answer.
ULONG Player::AnswerMessageBox(HWND, const std::string& text, const std::string& title,
                               ULONG style) {
    // While this is set, Fail adds the box to its messages. The line of the action that brought
    // the box up is kept here, since the commands played below come later in the script.
    box_ = ShowingBox{title, text, style, actionLine_};
    const std::string unexpected =
        "a message box appeared where the scenario expects none: " + BoxText(title, text);
    for (;;) {
        const Command* command = Next();
        if (command == nullptr) {
            ReportFailure(box_->triggerLine, unexpected);
        }
        switch (NeedsOf(command->verb)) {
            case Needs::Nothing:
                PlayMachineCommand(*command);
                break;
            case Needs::WindowState:
                CheckWindowState(*command);
                break;
            case Needs::NoProgram:
            case Needs::Windows:
                // The next command is not about a box, or there is none left, so the scenario did
                // not know that this box would appear. The failure goes to the action that caused
                // it and not to the innocent command after it.
                ReportFailure(box_->triggerLine, unexpected);
            case Needs::MessageBox:
                if (command->verb == Verb::ExpectBox) {
                    if (command->text != title || command->second != text) {
                        box_.reset();  // the message names the box itself
                        Fail(*command, "the message box showing is " + BoxText(title, text) +
                                           ", expected " + BoxText(command->text, command->second));
                    }
                    // A matching box stays open: the loop goes on until an answer is played.
                    break;
                }
                // An answer must be one of the box's own buttons, so "Yes" to a box with OK and
                // Cancel is a failure and does not turn into some other button.
                if (!HasButton(style, command->text)) {
                    box_.reset();  // the message names the box itself
                    Fail(*command, "the message box " + BoxText(title, text) + " has " +
                                       ButtonsOf(style) + ", no " + command->text);
                }
                box_.reset();
                // Lets ExpectClosed see that the program asked something while it was closing a
                // window.
                ++boxesAnswered_;
                return AnswerId(command->text);
        }
    }
}

// Takes the oldest answer from the queue. Unlike message box answers, these come before the action
// that opens the dialog, because no commands are played while a file dialog is up. No value stands
// for a cancelled dialog, otherwise the path is given as the scenario wrote it.
std::optional<std::string> Player::AnswerFileDialog(HWND, const std::string& title,
                                                    const std::string&) {
    if (fileAnswers_.empty()) {
        ReportFailure(actionLine_, "a file dialog " + Quoted(title) +
                                       " appeared where the scenario expects none (`answer file "
                                       "PATH` or `answer cancel` goes before the action that "
                                       "opens it)");
    }
    const Command* answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    if (answer->verb == Verb::AnswerCancel) {
        return std::nullopt;
    }
    return answer->text;
}

// ---------------------------------------------------------------------------------------------
// The commands.

void Player::PlayMachineCommand(const Command& command) {
    std::string failure;
    switch (command.verb) {
        case Verb::Drive:
            failure = sandbox_.MapDrive(command.text[0]);
            break;
        case Verb::Boot:
            failure = sandbox_.SetBootDrive(command.text[0]);
            break;
        case Verb::Memory:
            failure = sandbox_.SetMemory(command.number);
            break;
        case Verb::Clock:
            clock_ = command.clock;
            // Before a run the time is just kept, and RunProgramHere sets it when the program
            // starts. During a run the program's clock must be changed at once.
            if (inProgram_) {
                tollvane::SetClockOverride(ToDateTime(clock_));
            }
            break;
        case Verb::NoHelp:
            failure = sandbox_.RemoveHelpLibrary();
            break;
        case Verb::History:
            failure = SetHistoryBlocked(sandbox_.Root(), command.text == "blocked");
            break;
        case Verb::Stamp:
            failure = StampFile(sandbox_, command.text, command.clock);
            break;
        case Verb::ExpectVersions:
            failure = CheckVersions(sandbox_, command.text, command.second);
            break;
        case Verb::Sessions:
            sessionsFail_ = command.text == "fail";
            break;
        case Verb::Profile:
            failure = sandbox_.SetProfileEntry(command.text, command.second);
            break;
        case Verb::File:
            failure = sandbox_.WriteFile(command.text, command.bytes);
            // Remembered after the write has worked. These bytes are what `expect unchanged` and
            // `expect changed` compare the file with later.
            if (failure.empty()) {
                failure = sandbox_.RememberWritten(command.text, command.bytes);
            }
            break;
        case Verb::Remove:
            failure = sandbox_.RemoveFile(command.text);
            sandbox_.ForgetWritten(command.text);
            break;
        case Verb::Copy:
            failure = sandbox_.CopyFile(command.text, command.second);
            // The copy stands for the source as the scenario wrote it.
            if (const std::optional<std::string> source = sandbox_.Written(command.text);
                failure.empty() && source) {
                // Not the bytes that were copied: if the program has changed the source since the
                // scenario wrote it, `expect unchanged` on the copy still compares with the
                // scenario's text and so shows the program's change.
                failure = sandbox_.RememberWritten(command.second, *source);
            } else {
                sandbox_.ForgetWritten(command.second);
            }
            break;
        case Verb::MakeDirectory:
            failure = sandbox_.MakeDirectory(command.text);
            sandbox_.ForgetWritten(command.text);
            break;
        case Verb::ReplaceLine:
        case Verb::DropLine:
        case Verb::AppendLine:
            failure = EditLine(command);
            break;
        case Verb::AnswerFile:
        case Verb::AnswerCancel:
            // Kept until a file dialog asks for it. The queue holds a pointer into the script, not
            // a copy, so that a failure can still name the line of the answer.
            fileAnswers_.push_back(&command);
            break;
        case Verb::ExpectProfile:
        case Verb::ExpectNoProfile:
            CheckProfile(command);
            break;
        // The remaining machine commands are checks of a file's contents or of its absence;
        // CheckFile refuses a verb that it does not know.
        default:
            CheckFile(command);
            break;
    }
    if (!failure.empty()) {
        Fail(command, failure);
    }
}

// replace, drop, append: one line of the file as it now is changed in place; the bytes left are
// what `expect unchanged` compares with from now on.
std::string Player::EditLine(const Command& command) {
    std::string error;
    const std::optional<std::string> host = sandbox_.HostPath(command.text, &error);
    if (!host) {
        return error;
    }
    const std::optional<std::string> bytes = ReadBytes(*host);
    if (!bytes) {
        return command.text + " does not exist";
    }
    // These commands carry one edit, and the list must not be empty here. The edit works on the
    // file as the program may have left it, not on the text that the scenario wrote first.
    const std::optional<std::string> edited = ApplyLineEdit(*bytes, command.edits.front());
    if (!edited) {
        return command.text + " has no line " + Quoted(command.edits.front().line) + "; " +
               ShowLines(TextLines(*bytes));
    }
    std::string failure = sandbox_.WriteFile(command.text, *edited);
    if (failure.empty()) {
        // From here on, changes that the program made elsewhere in the file before this edit count
        // as part of the expected text.
        failure = sandbox_.RememberWritten(command.text, *edited);
    }
    return failure;
}

// Fails on the first difference and returns quietly otherwise. The check for an absent file comes
// before the general demand that the file exists, since for it a missing file is the good case.
void Player::CheckFile(const Command& command) {
    std::string error;
    const std::optional<std::string> host = sandbox_.HostPath(command.text, &error);
    if (!host) {
        Fail(command, error);
    }
    const std::optional<std::string> bytes = ReadBytes(*host);
    if (command.verb == Verb::ExpectNoFile) {
        std::error_code ec;
        // Asks for the path itself and not just for readable bytes, so that a folder of that name
        // is a failure too.
        if (std::filesystem::exists(*host, ec)) {
            Fail(command, command.text + (bytes ? " exists" : " exists (not as a file)"));
        }
        return;
    }
    if (!bytes) {
        Fail(command, command.text + " does not exist");
    }
    switch (command.verb) {
        case Verb::ExpectFile:
            if (std::string diff = CompareFileBytes(command.text, *bytes, command.bytes);
                !diff.empty()) {
                Fail(command, diff);
            }
            return;
        case Verb::ExpectUnchanged:
        // Both verbs compare with the text that the scenario wrote last, after the command's edits
        // have been applied to it. Without edits the loop below does nothing and the file must
        // equal that text.
        case Verb::ExpectChanged: {
            std::optional<std::string> written = sandbox_.Written(command.text);
            if (!written) {
                Fail(command, "the scenario has not written " + command.text);
            }
            // The edits build on one another: after "A" is replaced by "B", the next edit can find
            // "B" but no longer that "A". An edit whose line is not there is a failure, as the
            // scenario then describes a change that cannot have happened.
            for (const LineEdit& edit : command.edits) {
                const std::string before = *written;
                written = ApplyLineEdit(before, edit);
                if (!written) {
                    Fail(command, command.text +
                                      ", as the scenario wrote it and with the changes "
                                      "before this one, has no line " +
                                      Quoted(edit.line) + " to " +
                                      (edit.kind == LineEdit::Kind::Replace ? "replace" : "drop"));
                }
            }
            // Skips lines that the program may have put on top. With the number 2, a file of X, Y
            // and A passes when the scenario wrote just A; with 0 the whole file is compared.
            const std::optional<std::string> below = BytesBelow(*bytes, command.number);
            if (!below) {
                Fail(command,
                     command.text + " has fewer than " + std::to_string(command.number) + " lines");
            }
            if (std::string diff = CompareFileBytes(command.text, *below, *written);
                !diff.empty()) {
                const std::string differs = command.verb == Verb::ExpectChanged
                                                ? " is not as the changes say: "
                                                : " changed: ";
                // Line numbers in the difference count from the first line that was compared, so
                // the message says below which line that part begins.
                Fail(command, (command.number > 0 ? "below line " + std::to_string(command.number) +
                                                        ", " + command.text + differs
                                                  : command.text + differs) +
                                  diff);
            }
            return;
        }
        case Verb::ExpectHas:
        case Verb::ExpectLacks: {
            const std::vector<std::string> lines = TextLines(*bytes);
            // One search serves both verbs. The first line that equals the text in full decides:
            // it fails `lacks` and satisfies `has`. A line that merely contains the text does not
            // count.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i] == command.second) {
                    if (command.verb == Verb::ExpectLacks) {
                        Fail(command, command.text + " has the line " + Quoted(command.second) +
                                          " (line " + std::to_string(i + 1) + ")");
                    }
                    return;
                }
            }
            if (command.verb == Verb::ExpectHas) {
                Fail(command, command.text + " has no line " + Quoted(command.second) + "; " +
                                  ShowLines(lines));
            }
            return;
        }
        case Verb::ExpectLine: {
            const std::vector<std::string> lines = TextLines(*bytes);
            const auto index = static_cast<std::size_t>(command.number - 1);
            if (index >= lines.size()) {
                Fail(command,
                     command.text + " has only " + std::to_string(lines.size()) + " lines");
            }
            if (lines[index] != command.second) {
                Fail(command, command.text + " line " + std::to_string(command.number) + " reads " +
                                  Quoted(lines[index]) + ", expected " + Quoted(command.second));
            }
            return;
        }
        default:
            Fail(command, "the runner cannot play this command here");
    }
}

// A profile that does not exist has no entries: that satisfies the check for an absent entry and
// fails the check for a present one. The file is looked for first, so a missing profile is settled
// without opening it.
void Player::CheckProfile(const Command& command) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(sandbox_.ProfileFile(), ec);
    if (!exists) {
        if (command.verb == Verb::ExpectProfile) {
            Fail(command, "TOLV.INI does not exist");
        }
        return;
    }
    const HINI profile = PrfOpenProfile(NULLHANDLE, sandbox_.ProfileFile());
    if (profile == NULLHANDLE) {
        Fail(command, "TOLV.INI cannot be opened");
    }
    // The default comes back when the key is missing. Because it is a text that no entry holds, an
    // entry with an empty value is still told apart from a missing one.
    const std::string value =
        PrfQueryProfileString(profile, kApplication, command.text, kAbsent, kWholeValue);
    // Closed before the value is judged, because a failure below would end the process with the
    // profile still open.
    PrfCloseProfile(profile);
    if (command.verb == Verb::ExpectNoProfile) {
        if (value != kAbsent) {
            Fail(command, "TOLV.INI holds " + Quoted(command.text + "=" + value));
        }
        return;
    }
    if (value == kAbsent) {
        Fail(command, "TOLV.INI has no entry " + Quoted(command.text) + " under TOLV");
    }
    if (value != command.second) {
        Fail(command, "TOLV.INI holds " + Quoted(command.text + "=" + value) + ", expected " +
                          Quoted(command.text + "=" + command.second));
    }
}

// Finds the control that the command names or fails with the reason. Callers can use the handle
// without testing it.
HWND Player::Control(const Command& command) {
    std::string error;
    const HWND control = FindControl(command.control, &error);
    if (control == NULLHANDLE) {
        Fail(command, error);
    }
    return control;
}

// Plays one user action through the functions that act as a user would. They return false when a
// user could not do it, for example on a disabled control, and the action is then a failure. The
// program reacts inside these calls and may show message boxes, which play further commands, so
// the cursor can be further on when the call returns.
void Player::PlayAction(const Command& command) {
    switch (command.verb) {
        case Verb::Page: {
            const HWND notebook = Notebook();
            if (notebook == NULLHANDLE) {
                Fail(command, "the main window has no notebook");
            }
            // An open dialog keeps the user from the main window, so the page must not be turned
            // behind it.
            if (HWND dialog = OpenDialog(); dialog != NULLHANDLE) {
                Fail(command,
                     "the notebook cannot be reached while " + DescribeDialog(dialog) + " is open");
            }
            for (const tollvane::NotebookPageView& page : SnapshotWindow(notebook).pages) {
                // The tab's text must match in full, and the first tab with that text is the one
                // turned to.
                if (page.tabText == command.text) {
                    if (!tollvane::UserTurnToPage(notebook, page.pageId)) {
                        Fail(command, "the notebook did not turn to " + Quoted(command.text));
                    }
                    return;
                }
            }
            Fail(command,
                 "the notebook has no tab " + Quoted(command.text) + "; its tabs: " + TabTexts());
        }
        case Verb::Type: {
            const HWND control = Control(command);
            if (!tollvane::UserTypeText(control, command.text)) {
                Fail(command, "cannot type into " + DescribeControl(control) + ": " +
                                  WhyNotActionable(control));
            }
            return;
        }
        case Verb::Click: {
            const HWND control = Control(command);
            if (!tollvane::UserClick(control)) {
                Fail(command,
                     "cannot click " + DescribeControl(control) + ": " + WhyNotActionable(control));
            }
            return;
        }
        case Verb::Select: {
            const HWND control = Control(command);
            if (!tollvane::UserSelectItem(control, static_cast<LONG>(command.number))) {
                // Read just for the message: the number of items shows whether the item asked for
                // lies beyond the end of the list.
                const WindowSnapshot w = SnapshotWindow(control);
                Fail(command, "cannot select item " + std::to_string(command.number) + " of " +
                                  DescribeControl(control) + ": " + WhyNotActionable(control) +
                                  " with " + std::to_string(w.items.size()) + " items");
            }
            return;
        }
        case Verb::Focus: {
            const HWND control = Control(command);
            if (!tollvane::UserFocus(control)) {
                Fail(command, "cannot move the focus to " + DescribeControl(control) + ": " +
                                  WhyNotActionable(control));
            }
            return;
        }
        case Verb::Enter:
        case Verb::Escape: {
            // The key goes where the keyboard focus is; where it means nothing (on a notebook
            // page) it does nothing, as for a user.
            HWND target = tollvane::FocusWindow();
            if (target == NULLHANDLE) {
                // Without a focus window the key goes to the open dialog, or to the main window
                // when there is none.
                target = OpenDialog() != NULLHANDLE ? OpenDialog() : MainWindow();
            }
            if (command.verb == Verb::Enter) {
                tollvane::UserPressEnter(target);
            } else {
                tollvane::UserPressEscape(target);
            }
            return;
        }
        case Verb::Close: {
            const HWND main = MainWindow();
            // As for the notebook pages, a dialog in front makes the main window out of reach; the
            // scenario has to close the dialog first.
            if (HWND dialog = OpenDialog(); dialog != NULLHANDLE) {
                Fail(command, "the main window cannot be closed while " + DescribeDialog(dialog) +
                                  " is open");
            }
            // Taken before the close, because a question such as whether to save is asked and
            // answered inside UserClose.
            const std::size_t boxesBefore = boxesAnswered_;
            if (main == NULLHANDLE || !tollvane::UserClose(main)) {
                Fail(command, "the main window cannot be closed");
            }
            ExpectClosed(main, command.line, boxesBefore);
            return;
        }
        case Verb::ClickStatus:
            if (const std::string e = ClickStatusButton(command, MainWindow(), OpenDialog());
                !e.empty()) {
                Fail(command, e);
            }
            return;
        case Verb::CloseDialog: {
            const HWND dialog = OpenDialog();
            if (dialog == NULLHANDLE) {
                Fail(command, "no dialog is open");
            }
            // The count is taken before the close for the same reason as with the main window.
            const std::size_t boxesBefore = boxesAnswered_;
            if (!tollvane::UserClose(dialog)) {
                Fail(command, DescribeDialog(dialog) + " cannot be closed");
            }
            ExpectClosed(dialog, command.line, boxesBefore);
            return;
        }
        default:
            Fail(command, "the runner cannot play this command here");
    }
}

// Decides whether the window has to be gone by the next step. If the count of answered boxes was 3
// before the close and is still 3, nothing was asked and the window must close. If it is 4, the
// answer may have kept the window open, and no demand is made.
void Player::ExpectClosed(HWND window, int line, std::size_t boxesBefore) {
    // A window that asked before closing stays open when the answer keeps it open (Cancel).
    if (boxesAnswered_ == boxesBefore) {
        // Judged in the next call of DriveModalLoop, when it shows which window is still waiting
        // for its user.
        pendingClose_ = PendingClose{window, line};
    }
}

// Checks what the user could see now. It is called from a modal loop and also while a message box
// is showing, so it must not act on the program. What it changes are the counters of help panels,
// sessions and file dialogs already checked.
void Player::CheckWindowState(const Command& command) {
    switch (command.verb) {
        case Verb::ExpectText:
        case Verb::ExpectCheck:
        case Verb::ExpectEnabled:
        case Verb::ExpectItems:
        case Verb::ExpectSelected:
        case Verb::ExpectLimit: {
            // The six verbs share the lookup and one snapshot of the control, and the condition of
            // each test below picks out its own verb.
            const HWND control = Control(command);
            const WindowSnapshot w = SnapshotWindow(control);
            const std::string name = DescribeControl(control);
            if (command.verb == Verb::ExpectText && w.text != command.text) {
                Fail(command,
                     name + " reads " + Quoted(w.text) + ", expected " + Quoted(command.text));
            }
            if (command.verb == Verb::ExpectCheck && w.check != command.number) {
                Fail(command, name + (w.check != 0 ? " is checked" : " is not checked"));
            }
            if (command.verb == Verb::ExpectEnabled && w.enabled != (command.number != 0)) {
                Fail(command, name + (w.enabled ? " is enabled" : " is disabled"));
            }
            // The items are compared as one text, so a different order or an extra item is a
            // difference.
            if (command.verb == Verb::ExpectItems && Joined(w.items) != command.text) {
                Fail(command, name + " holds the items " + Quoted(Joined(w.items)) + ", expected " +
                                  Quoted(command.text));
            }
            if (command.verb == Verb::ExpectSelected) {
                // A list without a selection reports -1, so `none` is compared as that number.
                const long expected = command.none ? -1 : command.number;
                if (w.selected != expected) {
                    Fail(command,
                         name + (w.selected < 0
                                     ? std::string(" has no item selected")
                                     : " has item " + std::to_string(w.selected) + " selected"));
                }
            }
            if (command.verb == Verb::ExpectLimit && w.textLimit != command.number) {
                Fail(command, name + " takes " + std::to_string(w.textLimit) + " characters");
            }
            return;
        }
        case Verb::ExpectFocus: {
            const HWND control = Control(command);
            const HWND focus = tollvane::FocusWindow();
            if (focus != control) {
                Fail(command, "the focus is on " + DescribeWindow(focus) + ", expected " +
                                  DescribeControl(control));
            }
            return;
        }
        case Verb::ExpectTitle: {
            // The dialog in front is the one checked; the main window's title can be checked while
            // no dialog is open.
            const HWND window = OpenDialog() != NULLHANDLE ? OpenDialog() : MainWindow();
            const std::string title = SnapshotWindow(window).text;
            if (title != command.text) {
                Fail(command, DescribeDialog(window) + " is titled " + Quoted(title) +
                                  ", expected " + Quoted(command.text));
            }
            return;
        }
        case Verb::ExpectDialog: {
            const HWND dialog = OpenDialog();
            if (command.none) {
                if (dialog != NULLHANDLE) {
                    Fail(command, DescribeDialog(dialog) + " is open");
                }
                return;
            }
            if (dialog == NULLHANDLE) {
                Fail(command,
                     "no dialog is open, expected dialog " + std::to_string(command.number));
            }
            if (SnapshotWindow(dialog).templateId != static_cast<ULONG>(command.number)) {
                Fail(command, DescribeDialog(dialog) + " is open, expected dialog " +
                                  std::to_string(command.number));
            }
            return;
        }
        case Verb::ExpectPage: {
            const WindowSnapshot notebook = SnapshotWindow(Notebook());
            // The snapshot gives the top page by its id, and the tab text that the scenario knows
            // has to be looked up among the pages.
            for (const tollvane::NotebookPageView& page : notebook.pages) {
                if (page.pageId == notebook.topPage) {
                    if (page.tabText != command.text) {
                        Fail(command, "page " + Quoted(page.tabText) + " is on top, expected " +
                                          Quoted(command.text));
                    }
                    return;
                }
            }
            Fail(command, "no page is on top");
        }
        case Verb::ExpectTabs:
            if (TabTexts() != command.text) {
                Fail(command,
                     "the tabs are " + Quoted(TabTexts()) + ", expected " + Quoted(command.text));
            }
            return;
        case Verb::ExpectHelp: {
            // The display keeps the panels since the start of the run. Those from the counter on
            // have not been checked yet.
            const std::vector<ULONG>& all = display_.HelpPanelsShown();
            std::vector<std::string> shown;
            for (std::size_t i = helpPanelsSeen_; i < all.size(); ++i) {
                shown.push_back(std::to_string(all[i]));
            }
            // Moves past everything shown so far, so one check covers all panels since the one
            // before. Two new panels, 101 and 102, join to "101|102" and fail a check for 102
            // alone.
            helpPanelsSeen_ = all.size();
            const std::string expected = command.none ? "" : std::to_string(command.number);
            if (Joined(shown) != expected) {
                Fail(command, (shown.empty() ? std::string("no help panel was shown")
                                             : "help panels shown: " + Joined(shown)) +
                                  (command.none ? std::string(", expected none")
                                                : ", expected panel " + expected));
            }
            return;
        }
        case Verb::ExpectSession: {
            // `none` demands that no unchecked session is left. It does not move the counter, as
            // on success there is nothing to skip.
            if (command.none) {
                if (sessionsSeen_ < sessions_.size()) {
                    Fail(command,
                         "the program started the session " + Quoted(sessions_[sessionsSeen_]));
                }
                return;
            }
            if (sessionsSeen_ >= sessions_.size()) {
                Fail(command,
                     "the program started no further session, expected " + Quoted(command.text));
            }
            // Sessions are checked one at a time in the order they were started, and each check
            // uses one up. This differs from help panels, where one check takes whatever is new.
            const std::string& started = sessions_[sessionsSeen_++];
            if (started != command.text) {
                Fail(command, "the program started the session " + Quoted(started) + ", expected " +
                                  Quoted(command.text));
            }
            return;
        }
        case Verb::ExpectFileDialog: {
            const std::vector<tollvane::ShownFileDialog>& all = display_.FileDialogs();
            // File dialogs are used up one by one like sessions. They have been answered already
            // when this is played, so the check looks back at the title and the initial name that
            // the program gave.
            if (fileDialogsSeen_ >= all.size()) {
                Fail(command, "no further file dialog was shown");
            }
            const tollvane::ShownFileDialog& shown = all[fileDialogsSeen_++];
            if (shown.title != command.text || shown.initial != command.second) {
                Fail(command, "the file dialog shown was " + BoxText(shown.title, shown.initial) +
                                  ", expected " + BoxText(command.text, command.second));
            }
            return;
        }
        case Verb::ExpectStatus:
            if (const std::string e = CheckStatusText(command, MainWindow()); !e.empty()) {
                Fail(command, e);
            }
            return;
        case Verb::ExpectSwitch:
            if (display_.SwitchEntryTitle() != command.text) {
                Fail(command, "the window list names the program " +
                                  Quoted(display_.SwitchEntryTitle()) + ", expected " +
                                  Quoted(command.text));
            }
            return;
        default:
            Fail(command, "the runner cannot play this command here");
    }
}

}  // namespace scenario
