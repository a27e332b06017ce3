#pragma once
// tollvane-cfg's drives for one run: `--drive X=DIR`, `--drive X=IMAGE[:N]`, `--image IMAGE`
// and `--read-only`, given before the command, and the prefix's drive-table links to disk
// images; `tollvane-cfg image list IMAGE`; and `batch`, which runs many commands on the images
// opened once. An image is synced and closed before the program ends, also when SIGTERM,
// SIGINT or SIGHUP ends it (after the command under way); a close that fails is told on
// standard error, with exit status 1.

#include <iosfwd>
#include <string>
#include <vector>

namespace tollvane {

// The whole program: `arguments` without the program's name. Answers the exit status.
int RunCfgProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// What the main help says about the drive options and `image list`.
std::string ImageUsage();

}  // namespace tollvane
