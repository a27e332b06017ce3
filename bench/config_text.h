#pragma once
// Realistic CONFIG.SYS and AUTOEXEC.BAT texts of any size for the benchmarks: the statements of
// the sample drive's CONFIG.SYS first (the HPFS IFS= line on line 1, BUFFERS= on line 31, the
// CACHE.EXE RUN= line on line 65), then sections of installed applications as an installer
// appends them (remarks, SET variables, a driver, a daemon), until the text has the size asked
// for. No statement of the settings pages stands twice, so that every operation changes one
// line, as it does on a real file. Lines end in carriage return and line feed.

#include <cstddef>
#include <string>

namespace bench {

std::string RealisticConfigSys(std::size_t bytes);
std::string SampleAutoexecBat();

// "6 KB", "30 KB", "6 MB", "60 MB".
std::string SizeName(std::size_t bytes);

// The sizes of CONFIG.SYS that users have, 6 KB and 30 KB, are held to the targets; the larger
// ones are guards, with looser targets, against a cost that grows faster than the file.
inline constexpr std::size_t kLargestUsersSize = 30000;
inline bool IsGuardSize(std::size_t bytes) {
    return bytes > kLargestUsersSize;
}

}  // namespace bench
