#pragma once
// How much memory an operation takes at its peak, from the process's own counters: the peak
// resident size is set back to the present one before the operation, and read after it.

#include <cstddef>
#include <functional>

namespace bench {

// The peak resident bytes that `operation` added to what the process held before it; 0 when
// the system does not keep the counters.
std::size_t PeakGrowth(const std::function<void()>& operation);

}  // namespace bench
