#pragma once
// The figures that `make bench` ends with: each measured figure, its target and whether the
// target is met, gathered while the benchmarks run and printed as one table at the end.

#include <string>

namespace benchmark {
class State;
}  // namespace benchmark

namespace bench {

enum class Goal {
    AtMost,  // the value must not exceed the target
    Zero,    // the value must be 0 (a count of rewrites)
    Shown,   // no target: the value is shown beside the targets for comparison
};

// Records (or replaces, for a benchmark that runs again) the figure `name`.
void RecordFigure(const std::string& name, const std::string& measured, double value, Goal goal,
                  double target);

// Notes a benchmark that could not measure its figure (a failed operation or run).
void RecordFailure(const std::string& benchmark, const std::string& why);
// Records the failure of `where` and ends the benchmark's run with it.
void FailBenchmark(benchmark::State& state, const std::string& where, const std::string& why);

// Prints the table and the failures; returns the number of failures.
int PrintFigures();

}  // namespace bench
