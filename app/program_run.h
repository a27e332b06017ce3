#pragma once
// The program's run: settles the file settings, shows the main window until the user ends it,
// then removes the temporary files and closes every window.

#include <string>
#include <vector>

// `arguments[0]` is the program file's fully qualified path; `arguments[1]` and `arguments[2]`,
// when present, name the CONFIG.SYS and the AUTOEXEC.BAT to edit. Returns the exit code, 0.
int TollvaneMain(const std::vector<std::string>& arguments);
