#pragma once

#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench
{

// Runs frame() once per benchmark iteration and reports the heap allocations per frame and the share of
// the 16.7 ms frame budget (in percent) one frame takes. Returns the mean seconds per frame.
template <class F> double MeasureFrames(benchmark::State& state, F&& frame)
{
    std::size_t before = AllocationCount();
    auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        frame();
        frames += 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / n;
    state.counters["budget_pct"] = 100.0 * (seconds / n) / (1.0 / 60.0);
    return seconds / n;
}

} // namespace bench
