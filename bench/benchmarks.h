#pragma once
// The groups of benchmarks, registered by the benchmark program's main.

namespace bench {

void RegisterEngineBenchmarks();   // engine_bench.cpp
void RegisterSaveBenchmarks();     // save_bench.cpp
void RegisterStartupBenchmarks();  // startup_bench.cpp
void RegisterImageBenchmarks();    // image_bench.cpp

}  // namespace bench
