#pragma once
// What a scenario's processes tell the runner, one line each through a pipe: the line of the
// command being played ("at N"), and at the end "ok" or "fail N<TAB>what differed". The
// scenario process and the process that runs the program both write to it; each line is one
// write, so lines never mix.

#include <string>

namespace scenario {

// The exit status of a process that has reported a failure and ended at once.
inline constexpr int kReportedFailure = 3;

// The pipe that this process reports to.
void SetReportDescriptor(int fd);
int ReportDescriptor();

void ReportProgress(int line);
void ReportOk();

// Reports the failure and ends the process at once: nothing of the program's state needs to
// be unwound, the process is thrown away. A negative line stands for the line played last; 0
// for none.
[[noreturn]] void ReportFailure(int line, const std::string& message);

// What a report says, as the runner reads it.
struct Report {
    bool finished = false;  // "ok" or "fail" was read
    bool ok = false;
    int line = 0;  // the failing line, else the last line reported in progress
    std::string message;
};

// Reads the report lines in `text`, in order, into `report`.
void ReadReportLines(const std::string& text, Report* report);

}  // namespace scenario
