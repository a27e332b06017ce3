#pragma once
// Room that is about to be filled whole (a file's text as it is read, the table of its lines)
// is made resident in one request to the system instead of one page at a time as it is first
// written: for a CONFIG.SYS of several megabytes that halves the cost of reading it. Only
// advice: where the system cannot, the pages come one by one as before.

#include <cstddef>

namespace tollvane {

// Makes the whole pages within `bytes` bytes at `room` resident, for room of 256 KiB or more.
void MakeResident(void* room, std::size_t bytes);

}  // namespace tollvane
