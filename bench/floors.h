#pragma once
// What the engine's operations are measured against: the least that any program must do for
// the same result, written plainly for the benchmark.

#include <string>

namespace bench {

// One durable atomic rewrite of the file at `path` with its own text: read it whole, write the
// text into a new file beside it, force that to the disk, rename it over the file, force the
// directory to the disk. False when a step fails.
bool DurableRewrite(const std::string& path);

// The rest of the first line that begins with `key` (ASCII letters in either case) and, when
// `name` is not empty, contains `name` in capitals or small letters; reads no further than that
// line. Empty when there is none.
std::string FirstMatchSearch(const std::string& path, const std::string& key,
                             const std::string& name = "");

}  // namespace bench
