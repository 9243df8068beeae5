// Every stage's win replay played in-process with a counted heap, from a brand-new settings store as a
// headless replay has: once a stage's fight has run its first second, no step allocates until the stage
// is won or lost. This program replaces the global operator new
// to count, so it is a program of its own.
#include "InProcessReplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace
{
std::atomic<std::size_t> s_allocations{0};

void* Allocate(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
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

namespace
{

struct FightCount
{
    std::string error;
    std::uint64_t fightFrames = 0;
    std::size_t allocations = 0;
    std::uint64_t firstAllocatingFrame = 0;
};

// The heap allocations of a win replay's fight (see test::StageFight).
FightCount CountFight(const std::string& script)
{
    FightCount out;
    test::InProcessReplay replay;
    if (!replay.Open(script, "", out.error))
    {
        return out;
    }
    if (!replay.Build(EF_ASSETS_DIR, out.error))
    {
        return out;
    }
    test::StageFight fight;
    while (!replay.done())
    {
        const std::uint64_t frame = replay.frame();
        const bool inFight = fight.InFight(frame);
        std::size_t before = s_allocations.load();
        replay.Step();
        std::size_t made = s_allocations.load() - before;
        fight.Note(frame);
        if (inFight && !fight.over())
        {
            out.fightFrames += 1;
            if (made > 0 && out.allocations == 0)
            {
                out.firstAllocatingFrame = frame;
            }
            out.allocations += made;
        }
    }
    return out;
}

TEST(FightAllocations, NoStageAllocatesInItsFightOnceTheFirstSecondHasRun)
{
    for (int stage = 1; stage <= 8; ++stage)
    {
        std::string script =
            std::string(EF_SOURCE_DIR) + "/tests/replays/stage" + std::to_string(stage) + "-win.txt";
        if (!std::filesystem::exists(script))
        {
            continue;
        }
        SCOPED_TRACE(script);
        FightCount c = CountFight(script);
        ASSERT_TRUE(c.error.empty()) << c.error;
        EXPECT_GT(c.fightFrames, 600u) << "the fight was not found";
        EXPECT_EQ(c.allocations, 0u) << "first at frame " << c.firstAllocatingFrame;
    }
}

} // namespace
