#pragma once
// The system editor on the desktop. The program starts "E.EXE" (in any case) with a file name
// to let the user edit CONFIG.SYS or AUTOEXEC.BAT as text; on Linux that is the user's own
// editor:
//
// 1. $VISUAL, else $EDITOR, when set and naming a program that can be found. Its words are the
//    program and its options, split at blanks (no shell: quotes have no meaning). A terminal
//    program runs inside a terminal emulator (x-terminal-emulator, else xterm): the known
//    terminal editors (vi, vim, nvim, nano, emacs -nw...) are; any other program is taken for
//    one with a window of its own.
// 2. Else the desktop's default application for plain text (xdg-mime query default text/plain),
//    started through gtk-launch, else gio launch, so that the file opens as text whatever its
//    extension (CONFIG.SYS, AUTOEXEC.BAT).
// 3. Else xdg-open, which chooses by the file's type.
//
// The editor starts detached, in a session of its own, with the file as one argument and no
// shell in between; the file's OS/2 path is resolved through the drives first. Every other
// program goes to the default starter (platform/base/sessions.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os2_types.h"

namespace tollvane {

// What the choice of the editor looks at: each given as a function, for tests.
struct EditorEnvironment {
    // An environment variable; nullopt when unset.
    std::function<std::optional<std::string>(const std::string& name)> variable;
    // The full path of a program found through $PATH (or of a path given), nullopt when none.
    std::function<std::optional<std::string>(const std::string& program)> findProgram;
    // The desktop file id of the default application for text/plain ("org.gnome.gedit.desktop"),
    // nullopt when there is none.
    std::function<std::optional<std::string>()> defaultTextApplication;
    // The path of an installed desktop file with this id, nullopt when none.
    std::function<std::optional<std::string>(const std::string& desktopId)> findDesktopFile;
};

// The environment of this process and this desktop.
EditorEnvironment DesktopEditorEnvironment();

// True for the system editor's program name: E.EXE in any case, with or without a directory.
bool IsSystemEditor(const std::string& program);

// True for a program that needs a terminal: `words` are the editor's program and options.
bool IsTerminalEditor(const std::vector<std::string>& words);

// The command that edits `hostFile` (empty: the editor without a file): program first, every
// element one argument. nullopt when no editor can be found.
std::optional<std::vector<std::string>> EditorCommand(const std::string& hostFile,
                                                      const EditorEnvironment& environment);

// Starts `command` detached. NO_ERROR once it runs, else the reason.
APIRET StartDetachedCommand(const std::vector<std::string>& command);

// The session starter of the desktop: the system editor as above, every other program as the
// default starter starts it. `parameters` of the editor are the file's OS/2 or host path.
APIRET StartDesktopSession(const std::string& program, const std::string& parameters);

// Installs StartDesktopSession as the session starter.
void InstallDesktopSessionStarter();

}  // namespace tollvane
