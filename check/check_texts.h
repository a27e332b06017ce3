#pragma once
// The boot check in words: one line per finding, as the command line prints it and the Check
// dialog lists it, and the verdict of the status line.

#include <string>

#include "check/boot_check.h"

namespace tollvane::check {

// "12: DEVICE=C:\OS2\BOOT\X.SYS /Q: missing C:\OS2\BOOT\X.SYS", or for a name on a drive that
// is not mapped "4: SET PATH=C:\OS2;Q:\TOOLS: cannot be checked: Q:\TOOLS (drive Q: is not
// mapped)", and for one the system refuses to look at "...: cannot be checked: C:\LOCKED\X.SYS
// (Permission denied)". A statement longer than 80 characters shows its first 80 and "...".
std::string FindingLine(const Finding& finding);

// The verdict: "2 statements name files that are not there", "1 statement names a file that is
// not there", or "All files that the statements name are there"; followed by the statements
// that cannot be checked and the files that cannot be read, when there are any.
std::string VerdictText(const BootCheck& check);

}  // namespace tollvane::check
