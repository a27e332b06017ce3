#pragma once
// What the benchmarks share: their scratch directory, plain file helpers, medians, a clock, and
// the machines (prefix, drive C, program directory) that a run of the program gets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A fresh directory for this run of the benchmarks, removed when the process ends.
const std::string& ScratchDirectory();

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

double Median(std::vector<double> values);
// A time for the table: in microseconds below 0.1 ms, with two decimals below 10 ms.
std::string Milliseconds(double seconds);

// Nanoseconds of the system's monotonic clock, which every process of the machine shares.
std::int64_t MonotonicNanoseconds();

// Waits until files written just now have settled. A CONFIG.SYS on a real system was last
// changed well before the program reads it. The engine trusts a file unchanged by its size and
// times only once its last change lies further back than the file system's clock can tell
// apart, and reads a file changed just now anew at every lookup; a benchmark that reads a file
// as a user's program does starts after that moment.
void LetSettle();

// A machine for one run of the program under ROOT: ROOT/prefix, a new prefix with its sample
// drive C (ROOT/prefix/drive_c) whose CONFIG.SYS and AUTOEXEC.BAT are the ones given,
// ROOT/program (the program's directory, with a help library), ROOT/home and ROOT/config.
struct Machine {
    std::string root;
    std::string Prefix() const { return root + "/prefix"; }
    std::string DriveC() const { return root + "/prefix/drive_c"; }
    std::string ConfigSys() const { return DriveC() + "/CONFIG.SYS"; }
    std::string AutoexecBat() const { return DriveC() + "/AUTOEXEC.BAT"; }
    std::string ProgramFile() const { return root + "/program/tollvane"; }
};
Machine MakeMachine(const std::string& name, const std::string& config,
                    const std::string& autoexec);

// Points TOLLVANE_PREFIX, HOME and XDG_CONFIG_HOME at the machine (in the calling process).
void EnterMachine(const Machine& machine);

// The directory of the running benchmark program, where its helper programs lie.
std::string ProgramDirectory();

}  // namespace bench
