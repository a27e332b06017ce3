// The benchmark program of `make bench`: the engine's operations, a Save through the headless
// display and the start-up, each against its floor measured in the same run; it ends with the
// table of every figure, its target and whether the target is met. Google Benchmark's own
// options apply (--benchmark_filter=startup runs only the start-up).
//
// Exit status: 0 when the benchmarks ran (met or not: the table says which), 1 when one failed.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/benchmarks.h"
#include "bench/figures.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    bench::RegisterEngineBenchmarks();
    bench::RegisterSaveBenchmarks();
    bench::RegisterStartupBenchmarks();
    bench::RegisterImageBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::PrintFigures() == 0 ? 0 : 1;
}
