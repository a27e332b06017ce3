#pragma once
// Where the help library TOLV.HLP lies. An installed program (one whose directory is a bin/)
// finds it in the share/tollvane/ beside that bin/, as installed programs keep their data; a
// program anywhere else (its build tree, a directory of its own, E:\UTIL\) finds it beside
// itself.

#include <string>
#include <vector>

// The places to look, in order, for the program in `programDirectory` (its drive and directory,
// separator included, as "E:\UTIL\" or "/usr/local/bin/").
std::vector<std::string> HelpLibraryPlaces(const std::string& programDirectory);

// The first place that holds a file, else the last place (beside the program).
std::string HelpLibraryPath(const std::string& programDirectory);

// What the box that reports a help library that cannot be opened says below its message: each
// place looked at, and why it served not.
std::string HelpLookupDetail(const std::string& programDirectory);
