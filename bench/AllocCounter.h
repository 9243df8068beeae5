#pragma once

#include <cstddef>
#include <cstdio>

namespace bench
{

// Heap allocations made by the whole program so far (the global operator new is replaced
// in AllocCounter.cpp). Benchmarks read it before and after their timed loop.
std::size_t AllocationCount();

// While on, every allocation also records who made it; PrintAllocationSites lists the callers, most
// frequent first (with EF_ALLOC_SITES=1 the replay benchmark uses it to say what still allocates).
void TraceAllocationSites(bool on);
void PrintAllocationSites(std::FILE* out, int most);

} // namespace bench
