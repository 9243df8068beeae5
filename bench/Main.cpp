// The benchmark program: every file in bench/ registers its own benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
