#pragma once

#include <cstddef>

namespace bench
{

// Heap allocations made by the whole program so far (the global operator new is replaced
// in AllocCounter.cpp). Benchmarks read it before and after their timed loop.
std::size_t AllocationCount();

} // namespace bench
