// Start-up to the first frame on the offscreen display: the program (tollvane
// --end-after-first-frame, on a fresh machine with CONFIG.SYS of 6 KB or 6 MB) against a bare
// notebook of 11 tabs (bench-bare-notebook), run in turns. Time runs from just before the process
// is started to the moment it says "first frame"; memory is the process's peak resident size
// then.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/config_text.h"
#include "bench/figures.h"
#include "bench/program_runs.h"

namespace bench {

namespace {

struct StartupTarget {
    std::size_t bytes;
    double target;
};
constexpr double kStartupTarget = 1.1;
constexpr double kStartupGuardTarget = 2.5;
const StartupTarget kStartups[] = {
    {6000, kStartupTarget}, {30000, kStartupTarget}, {6000000, kStartupGuardTarget}};

std::string ErrorLog() {
    return ScratchDirectory() + "/startup-stderr.log";
}

// The peak resident size of the running process `pid`, from its status; 0 when it has gone.
double PeakMiB(pid_t pid) {
    std::string status = ReadBytes("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::atof(status.c_str() + at + 6) / 1024;
}

struct Started {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs `arguments` until it ends; false unless it printed its first frame and ended with
// status 0. The peak memory is taken at the first frame, while the process closes its window.
bool RunUntilFirstFrame(const std::vector<std::string>& arguments, Started& started) {
    const double seconds = SecondsUntilMark(arguments, "first frame\n", ErrorLog(), "",
                                            [&](pid_t child) { started.peakMiB = PeakMiB(child); });
    if (seconds < 0) {
        return false;
    }
    started.seconds = seconds;
    return true;
}

void RunStartup(benchmark::State& state, StartupTarget target) {
    const Machine machine =
        MakeMachine("startup", RealisticConfigSys(target.bytes), SampleAutoexecBat());
    EnterMachine(machine);  // the programs started from here inherit it
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string directory = ProgramDirectory();
    // The program file in the machine's program directory, where it keeps its profile.
    std::filesystem::copy_file(directory + "/tollvane", machine.ProgramFile(),
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> program = {machine.ProgramFile(), "--end-after-first-frame",
                                              "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"};
    const std::vector<std::string> floor = {directory + "/bench-bare-notebook"};
    Started ignored;
    // One run of each first, so that neither pays alone for loading the libraries from disk.
    RunUntilFirstFrame(floor, ignored);
    RunUntilFirstFrame(program, ignored);
    std::vector<double> ratios;
    std::vector<double> times;
    std::vector<double> floors;
    std::vector<double> memory;
    std::vector<double> floorMemory;
    int round = 0;
    for (auto _ : state) {
        Started ours;
        Started bare;
        const bool ran = round % 2 == 0
                             ? RunUntilFirstFrame(floor, bare) && RunUntilFirstFrame(program, ours)
                             : RunUntilFirstFrame(program, ours) && RunUntilFirstFrame(floor, bare);
        if (!ran) {
            FailBenchmark(state, "start-up, " + SizeName(target.bytes),
                          "a program did not reach its first frame or did not end cleanly");
            return;
        }
        state.SetIterationTime(ours.seconds);
        times.push_back(ours.seconds);
        floors.push_back(bare.seconds);
        memory.push_back(ours.peakMiB);
        floorMemory.push_back(bare.peakMiB);
        ratios.push_back(ours.seconds / bare.seconds);
        ++round;
    }
    char measured[128];
    std::snprintf(measured, sizeof measured, "%.0f ms, %.1f MiB / bare %.0f ms, %.1f MiB",
                  Median(times) * 1000, Median(memory), Median(floors) * 1000, Median(floorMemory));
    state.counters["ratio"] = Median(ratios);
    state.counters["memory_ratio"] = Median(memory) / Median(floorMemory);
    RecordFigure("start to first frame, " + SizeName(target.bytes) + " CONFIG.SYS", measured,
                 Median(ratios), Goal::AtMost, target.target);
}

}  // namespace

void RegisterStartupBenchmarks() {
    for (const StartupTarget& target : kStartups) {
        benchmark::RegisterBenchmark(
            ("startup/" + SizeName(target.bytes)).c_str(),
            [target](benchmark::State& state) { RunStartup(state, target); })
            ->Iterations(target.bytes > 100000 ? 15 : 25)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench
