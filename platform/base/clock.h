#pragma once
// The clock behind DosGetDateTime. Tests and the scenario player set it so that dated remarks
// come out the same on every run.

#include <optional>

#include "platform/base_services.h"

namespace tollvane {

// From now on DosGetDateTime answers `fixed` exactly as given; nullopt returns to the local
// date and time.
void SetClockOverride(std::optional<DATETIME> fixed);

}  // namespace tollvane
