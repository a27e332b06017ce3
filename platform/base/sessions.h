#pragma once
// Starting other programs: what DosStartSession does behind the platform interface.
//
// A session is a detached host process: it runs in a session of its own, the program does not
// wait for it and is not told when it ends. The program receives its parameters as one argument
// (argv = {program, parameters}, no shell in between), or none when they are empty. The first
// argument is the program's host path, or its bare name when it was found in $PATH.

#include <functional>
#include <optional>
#include <string>

#include "platform/os2_types.h"

namespace tollvane {

// Starts `program` with `parameters` and answers DosStartSession's result.
using SessionStarter =
    std::function<APIRET(const std::string& program, const std::string& parameters)>;

// From now on DosStartSession hands every start to `starter` (the scenario player records the
// sessions, the desktop display puts the user's editor in place of the system editor). A null
// starter returns to StartDetachedProgram.
void SetSessionStarter(SessionStarter starter);

// The host file that `program` names: an OS/2 path ("C:\OS2\E.EXE", "APPS\X.EXE"; anything
// with a drive or a separator) or a host path resolves through the host drives, a bare name
// ("E.EXE", "gedit") is looked up in the directories of $PATH. nullopt when nothing is found.
std::optional<std::string> FindProgram(const std::string& program);

// Starts the program detached, as described above. 0 once the program runs;
// ERROR_FILE_NOT_FOUND (or ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE) when it cannot be found,
// ERROR_ACCESS_DENIED when it cannot be run. `process`, when given, receives its process id.
APIRET StartDetachedProgram(const std::string& program, const std::string& parameters,
                            PID* process = nullptr);

}  // namespace tollvane
