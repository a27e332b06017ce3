/*
 * Starts sessions on the desktop, putting a desktop editor in place of the system editor E.EXE.
 * StartDesktopSession hands other programs straight on; for the editor it resolves the file to a
 * host path, has EditorCommand choose a command and starts that detached. The choice runs from the
 * user's variables through the desktop's default text application to xdg-open, and a step that
 * yields nullopt gives way to the next. What the choice needs to know of the system comes through
 * an EditorEnvironment, so it can be made against other answers than the real desktop's.
 */
#include "platform/qt/system_editor.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QProcess>
#include <QStringList>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"
#include "platform/base/sessions.h"
#include "platform/pm.h"

namespace tollvane {

namespace {

// Limits each wait in RunQuery, which blocks its caller: one for the answer and, if that fails,
// another after the kill.
constexpr int kQueryTimeoutMs = 3000;

// Editors that draw on a terminal and so need one to run in.
const std::vector<std::string>& TerminalEditors() {
    // Compared with the whole base name, case included, so a variant such as "vim.tiny" needs an
    // entry of its own.
    static const std::vector<std::string> names = {"vi",        "vim",      "nvim",
                                                   "vim.basic", "vim.tiny", "nvi",
                                                   "elvis",     "view",     "nano",
                                                   "pico",      "rnano",    "micro",
                                                   "joe",       "jmacs",    "jpico",
                                                   "jstar",     "rjoe",     "ne",
                                                   "mg",        "jed",      "zile",
                                                   "kak",       "hx",       "helix",
                                                   "vis",       "mcedit",   "dte",
                                                   "tilde",     "le",       "ed",
                                                   "ex",        "editor",   "sensible-editor",
                                                   "emacs-nox"};
    return names;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        // A run of blanks separates once, and blanks at either end add no empty word: " nano  -w "
        // gives "nano" and "-w".
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool HasAnyOption(const std::vector<std::string>& words,
                  std::initializer_list<const char*> options) {
    // Starts at 1 because word 0 is the program itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
        for (const char* option : options) {
            if (words[i] == option) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
    // A variable holding just spaces or tabs counts as unset, so that EditorCommand goes on to the
    // next one. The value is returned untrimmed; SplitWords drops the blanks.
    if (value && value->find_first_not_of(" \t") != std::string::npos) {
        return value;
    }
    return std::nullopt;
}

// The user's editor variable as a command for the file, nullopt when it names nothing runnable.
std::optional<std::vector<std::string>> UserEditorCommand(const std::string& variable,
                                                          const std::string& hostFile,
                                                          const EditorEnvironment& environment) {
    std::vector<std::string> words = SplitWords(variable);
    // Still needed after NonEmpty, which lets a value of nothing but newlines through.
    if (words.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> program = environment.findProgram(words[0]);
    if (!program) {
        return std::nullopt;
    }
    std::vector<std::string> command;
    // With "nano -w" and the file /tmp/a.txt the command becomes the terminal, "-e", nano's path,
    // "-w", "/tmp/a.txt". An editor with windows of its own gets the same without the first two
    // words.
    if (IsTerminalEditor(words)) {
        std::optional<std::string> terminal = environment.findProgram("x-terminal-emulator");
        if (!terminal) {
            terminal = environment.findProgram("xterm");
        }
        // Without a terminal the editor would have nothing to draw on, so this choice is given up
        // and EditorCommand tries the next.
        if (!terminal) {
            return std::nullopt;
        }
        command = {*terminal, "-e"};
    }
    // The path that was found replaces the first word, and the user's options stay ahead of the
    // file name.
    command.push_back(*program);
    command.insert(command.end(), words.begin() + 1, words.end());
    if (!hostFile.empty()) {
        command.push_back(hostFile);
    }
    return command;
}

std::optional<std::vector<std::string>> DesktopEditorCommand(const std::string& hostFile,
                                                             const EditorEnvironment& environment) {
    const std::optional<std::string> application = environment.defaultTextApplication();
    if (!application || application->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> command;
    // The two launchers want different things: gtk-launch takes the application's desktop id, gio
    // the path of its desktop file, which must be looked up first. When gtk-launch is there, gio
    // is not considered.
    if (const std::optional<std::string> launcher = environment.findProgram("gtk-launch")) {
        command = {*launcher, *application};
    } else if (const std::optional<std::string> gio = environment.findProgram("gio")) {
        const std::optional<std::string> desktopFile = environment.findDesktopFile(*application);
        if (!desktopFile) {
            return std::nullopt;
        }
        command = {*gio, "launch", *desktopFile};
    } else {
        return std::nullopt;
    }
    if (!hostFile.empty()) {
        command.push_back(hostFile);
    }
    return command;
}

std::optional<std::string> RunQuery(const QString& program, const QStringList& arguments) {
    QProcess query;
    query.start(program, arguments, QIODevice::ReadOnly);
    // A program that fails to start, runs too long, crashes or exits with a code other than 0
    // gives no answer. The kill and second wait end one that is still running before the QProcess
    // is destroyed.
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(kQueryTimeoutMs);
        return std::nullopt;
    }
    // Trimming takes off the line end that follows the answer, which would otherwise become part
    // of the desktop id.
    const std::string answer = query.readAllStandardOutput().trimmed().toStdString();
    return answer.empty() ? std::nullopt : std::optional<std::string>(answer);
}

std::vector<std::string> ApplicationDirectories() {
    std::vector<std::string> directories;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The user's own directory comes first, so that a desktop file there is found before a system
    // one of the same name. An empty variable is treated like an unset one.
    if (dataHome != nullptr && *dataHome != '\0') {
        directories.push_back(std::string(dataHome) + "/applications");
    } else if (home != nullptr && *home != '\0') {
        directories.push_back(std::string(home) + "/.local/share/applications");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs =
        dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        // Skips empty entries: "/a::/b" gives "/a/applications" and "/b/applications". After the
        // last entry start is one past the length, which ends the loop.
        if (end > start) {
            directories.push_back(dirs.substr(start, end - start) + "/applications");
        }
        start = end + 1;
    }
    return directories;
}

}  // namespace

EditorEnvironment DesktopEditorEnvironment() {
    EditorEnvironment environment;
    environment.variable = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    environment.findProgram = [](const std::string& program) { return FindProgram(program); };
    // Starts a process at each call and may block for as long as RunQuery waits; nothing is
    // cached.
    environment.defaultTextApplication = []() -> std::optional<std::string> {
        const std::optional<std::string> xdgMime = FindProgram("xdg-mime");
        if (!xdgMime) {
            return std::nullopt;
        }
        return RunQuery(
            QString::fromStdString(*xdgMime),
            {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    };
    environment.findDesktopFile = [](const std::string& desktopId) -> std::optional<std::string> {
        for (const std::string& directory : ApplicationDirectories()) {
            const std::string candidate = directory + "/" + desktopId;
            std::error_code error;
            // The overload with an error code does not throw, so a directory that is missing or
            // cannot be read just leads to the next one.
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate;
            }
        }
        return std::nullopt;
    };
    return environment;
}

bool IsSystemEditor(const std::string& program) {
    const PathSplit split = SplitLastComponent(program);
    // The last path component alone decides, in any case of letters: "e.exe" matches, "E" without
    // its extension does not.
    return EqualsIgnoringCase(split.name, "E.EXE");
}

bool IsTerminalEditor(const std::vector<std::string>& words) {
    if (words.empty()) {
        return false;
    }
    const std::string name = BaseName(words[0]);
    // These two open a window unless an option asks for the terminal, so the name alone does not
    // settle it: "emacs" gives false, "emacs -nw" true.
    if (name == "emacs" || name == "emacsclient") {
        return HasAnyOption(words, {"-nw", "-t", "--tty", "--no-window-system"});
    }
    for (const std::string& editor : TerminalEditors()) {
        if (name == editor) {
            return true;
        }
    }
    return false;
}

std::optional<std::vector<std::string>> EditorCommand(const std::string& hostFile,
                                                      const EditorEnvironment& environment) {
    // VISUAL goes before EDITOR. A variable that names a program that cannot be found does not end
    // the search; the next choice is tried.
    for (const char* name : {"VISUAL", "EDITOR"}) {
        if (const std::optional<std::string> value = NonEmpty(environment.variable(name))) {
            if (auto command = UserEditorCommand(*value, hostFile, environment)) {
                return command;
            }
        }
    }
    if (auto command = DesktopEditorCommand(hostFile, environment)) {
        return command;
    }
    if (const std::optional<std::string> opener = environment.findProgram("xdg-open")) {
        std::vector<std::string> command = {*opener};
        if (!hostFile.empty()) {
            command.push_back(hostFile);
        }
        return command;
    }
    return std::nullopt;
}

APIRET StartDetachedCommand(const std::vector<std::string>& command) {
    if (command.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The arguments go over as a list, with no shell between, so a file name with spaces stays one
    // argument.
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) {
        arguments << QString::fromLocal8Bit(command[i].c_str());
    }
    // A detached process runs in a session of its own; nothing waits for it.
    return QProcess::startDetached(QString::fromLocal8Bit(command[0].c_str()), arguments)
               ? NO_ERROR
               : ERROR_ACCESS_DENIED;
}

APIRET StartDesktopSession(const std::string& program, const std::string& parameters) {
    if (!IsSystemEditor(program)) {
        return StartDetachedProgram(program, parameters);
    }
    std::string hostFile;
    // The parameters are taken whole as one file name, not split at spaces. Empty parameters leave
    // hostFile empty, and the editor is then started without a file.
    if (!parameters.empty()) {
        const std::optional<std::string> resolved = ResolveHostPath(parameters);
        if (!resolved) {
            return ERROR_INVALID_DRIVE;
        }
        hostFile = *resolved;
    }
    const std::optional<std::vector<std::string>> command =
        EditorCommand(hostFile, DesktopEditorEnvironment());
    if (!command) {
        return ERROR_FILE_NOT_FOUND;
    }
    return StartDetachedCommand(*command);
}

void InstallDesktopSessionStarter() {
    // One starter serves both cases, as StartDesktopSession passes programs other than the system
    // editor to StartDetachedProgram.
    SetSessionStarter(StartDesktopSession);
}

}  // namespace tollvane
