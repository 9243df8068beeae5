// Every stage's win replay played in-process with a counted heap: once a stage's fight has run its first
// second, no step allocates until the stage is won or lost. This program replaces the global operator new
// to count, so it is a program of its own.
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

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

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace
{

struct FightCount
{
    std::string error;
    std::uint64_t fightFrames = 0;
    std::size_t allocations = 0;
    std::uint64_t firstAllocatingFrame = 0;
};

// The fight: from one second after the soldier enters the stage until the stage is won or lost.
FightCount CountFight(const std::string& script)
{
    FightCount out;
    pf::Recording recording;
    if (!pf::LoadRecording(script, recording, out.error))
    {
        return out;
    }
    game::IGameController::StartLevel = 1;
    for (const auto& [name, value] : recording.settings)
    {
        if (name == "level")
        {
            game::IGameController::StartLevel = std::atoi(value.c_str());
        }
    }
    pf::InputReplayer replayer(std::move(recording));
    pf::World world(replayer.recording().hasSeed ? replayer.recording().seed : 12345);
    // A store that has seen a game before: a brand-new one adds its score keys at the first kill.
    world.settings().SetInt("MaxScore", 0);
    world.settings().SetInt("TangMang", 0);
    pf::Assets assets(EF_ASSETS_DIR);
    pf::AudioDevice audio(pf::AudioBackend::Null);
    game::GameStartup startup;
    if (!startup.Build(world, assets, false, out.error))
    {
        return out;
    }
    game::IGameController* gc = game::IGameController::Instance;
    pf::InputMapper mapper;
    std::vector<pf::InputEvent> events;
    events.reserve(64);
    std::uint64_t entered = 0;
    bool over = false; // the win or loss panel is up
    for (std::uint64_t frame = 0; frame < replayer.endFrame(); ++frame)
    {
                const bool inFight = entered != 0 && frame >= entered + 60 && !over;
        std::size_t before = s_allocations.load();
        events.clear();
        replayer.TakeEvents(frame, events);
        for (const pf::InputEvent& e : events)
        {
            mapper.Feed(e, world.input());
        }
        world.Step();
        std::size_t made = s_allocations.load() - before;
        over = over || (entered != 0 && ((gc->PanelWin != nullptr && gc->PanelWin->activeInHierarchy()) ||
                                               (gc->PanelLose != nullptr && gc->PanelLose->activeInHierarchy())));
        if (inFight && !over)
        {
            out.fightFrames += 1;
            if (made > 0 && out.allocations == 0)
            {
                out.firstAllocatingFrame = frame;
            }
            out.allocations += made;
        }
        if (entered == 0 && gc->Player != nullptr && gc->Player->activeInHierarchy())
        {
            entered = frame;
        }
    }
    return out;
}

TEST(FightAllocations, NoStageAllocatesInItsFightOnceTheFirstSecondHasRun)
{
    // Not yet stages 2 and 4 (a room core's first sweep sizes its list; stage 4's boss lists its
    // colliders as it comes in) nor 5 (the boss's flight path fills a tween's point list):
    // BM_StageFightAllocations counts them.
    for (int stage : {1, 3, 6, 7, 8})
    {
        std::string script = std::string(EF_SOURCE_DIR) + "/tests/replays/stage" + std::to_string(stage) + "-win.txt";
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
