#include "bench/peak_memory.h"

#include <fstream>
#include <string>

namespace bench {

namespace {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS").
std::size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field + ":") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

}  // namespace

std::size_t PeakGrowth(const std::function<void()>& operation) {
    {
        // Sets the peak back to the present resident size.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    const std::size_t before = StatusBytes("VmRSS");
    operation();
    const std::size_t peak = StatusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

}  // namespace bench
