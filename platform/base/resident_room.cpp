#include "platform/base/resident_room.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tollvane {

namespace {

// Smaller room is made resident page by page at no cost worth saving.
constexpr std::size_t kWorthIt = std::size_t{256} << 10;

}  // namespace

void MakeResident(void* room, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (room == nullptr || bytes < kWorthIt) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    if (last > first) {
        // A system without this request refuses it; the pages then come as they are written.
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
#else
    (void)room;
    (void)bytes;
#endif
}

}  // namespace tollvane
