#pragma once
// At start: whether the CONFIG.SYS and AUTOEXEC.BAT to edit can be read, so that a file that is
// missing or out of reach is told at once, not found out later as empty fields.

#include <string>

// Why the file at the OS/2 or host path `path` cannot be read ("No such file or directory",
// "drive Q: is not mapped"); empty when it can be.
std::string WhyUnreadable(const std::string& path);

// One box that names each file that cannot be read, with the host file and the reason; nothing
// when both can be read.
void TellUnreadableFiles();
