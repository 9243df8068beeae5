#pragma once

#include <cstddef>
#include <cstdio>

namespace bench
{

// Heap allocations made by the whole program so far (the global operator new is replaced
// in AllocCounter.cpp). Benchmarks read it before and after their timed loop.
std::size_t AllocationCount();
// Those made by the calling thread alone: a step's, without what the settings writer or the music maker
// allocate on their own threads meanwhile.
std::size_t ThreadAllocationCount();

// While on, every allocation of the calling thread also records who made it; PrintAllocationSites lists
// the callers, most frequent first (with EF_ALLOC_SITES=1 the replay benchmark uses it to say what still
// allocates).
void TraceAllocationSites(bool on);
void PrintAllocationSites(std::FILE* out, int most);

} // namespace bench
