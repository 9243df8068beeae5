#pragma once

#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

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

// The value below which a share p (0 to 1) of the samples lie: 0.5 the median, 1 the largest.
inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
    {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

} // namespace bench
