#pragma once
// A whole run of another program, timed until it says a mark on its standard output: the
// start-up and disk-image benchmarks measure the program and their floors this way.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Runs `arguments` (a program found on PATH when it is no path), with standard input read from
// `inputFile` when one is given and standard error kept in `errorLog`, which is shown when the
// run fails. The seconds from its start until it printed `mark` (until it ended, for an empty
// mark); a negative number when it did not print the mark or did not end with status 0.
// `atMark` is called with the running process the moment the mark is seen.
double SecondsUntilMark(const std::vector<std::string>& arguments, const std::string& mark,
                        const std::string& errorLog, const std::string& inputFile = "",
                        const std::function<void(pid_t)>& atMark = {});

}  // namespace bench
