#pragma once
// The program's icon, pointer resource 1: a clipboard with a check list and a pencil, built into
// the program.

#include <QIcon>

namespace tollvane {

inline constexpr unsigned kProgramIconResource = 1;

QIcon ProgramIcon();

}  // namespace tollvane
