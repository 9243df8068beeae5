/*
 * Replaces the global operator new and delete with malloc and free, so that ordinary allocations
 * can be counted and, on request, traced to their callers. The throwing forms of new go through
 * Allocate, which raises a program-wide and a per-thread count, then lets Record look up the call
 * stack in a fixed table. Counts only grow, so callers subtract two readings.
 */
#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace
{
std::atomic<std::size_t> s_allocations{0};
thread_local std::size_t t_allocations = 0;

// Call sites by their return addresses (a few frames deep), in a fixed table so that recording allocates
// nothing itself.
constexpr int kDepth = 7;
constexpr int kSites = 512;
struct Site
{
    void* frames[kDepth];
    int depth;
    std::size_t count;
};
Site s_sites[kSites];
int s_siteCount = 0;
thread_local bool t_tracing = false; // only the thread that turned tracing on records
// Set while Record runs, so an allocation made by backtrace itself returns early instead of
// recursing.
thread_local bool t_inside = false;

void Record()
{
    if (!t_tracing || t_inside)
    {
        return;
    }
    t_inside = true;
    // One slot more than is stored: 8 captured frames less the first leave 7, exactly kDepth.
    void* frames[kDepth + 1];
    int n = backtrace(frames, kDepth + 1) - 1; // less Record itself; operator new may be a tail call
    if (n > 0)
    {
        Site* found = nullptr;
        for (int i = 0; i < s_siteCount && found == nullptr; ++i)
        {
            if (s_sites[i].depth == n && std::equal(frames + 1, frames + 1 + n, s_sites[i].frames))
            {
                found = &s_sites[i];
            }
        }
        // Once the table is full, new sites are dropped while known ones keep counting.
        if (found == nullptr && s_siteCount < kSites)
        {
            found = &s_sites[s_siteCount++];
            std::copy(frames + 1, frames + 1 + n, found->frames);
            found->depth = n;
            found->count = 0;
        }
        if (found != nullptr)
        {
            found->count += 1;
        }
    }
    t_inside = false;
}

void* Allocate(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    t_allocations += 1;
    Record();
    // malloc(0) may return null, which would look like exhaustion here, so zero asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

std::size_t bench::AllocationCount()
{
    return s_allocations.load(std::memory_order_relaxed);
}

std::size_t bench::ThreadAllocationCount()
{
    return t_allocations;
}

void bench::TraceAllocationSites(bool on)
{
    if (on)
    {
        void* warm[1];
        backtrace(warm, 1); // loads what backtrace needs before tracing starts
    }
    t_tracing = on;
}

void bench::PrintAllocationSites(std::FILE* out, int most)
{
    // Pauses tracing so that allocations made while printing cannot alter the table; the caller's
    // setting returns at the end.
    bool was = t_tracing;
    t_tracing = false;
    // Reordering in place is harmless to later recording, since Record finds a site by its frames,
    // not its index.
    std::sort(s_sites, s_sites + s_siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < s_siteCount && i < most; ++i)
    {
        std::fprintf(out, "%zu allocations from:\n", s_sites[i].count);
        backtrace_symbols_fd(s_sites[i].frames, s_sites[i].depth, fileno(out));
    }
    t_tracing = was;
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
// Bypasses Allocate: failure comes back as null, and neither count changes.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
