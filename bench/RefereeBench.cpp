// What refereeing costs: the random player's rules checked after a frame of stage 1 in full play,
// beside the frame itself (the share is what every monkey run and replay pays on top of the game).
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/render/SpriteAtlas.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

std::string SourceDir()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().string();
}

struct Stage1
{
    pf::World world{12345};
    pf::Assets assets{SourceDir() + "/assets"};
    pf::AudioDevice audio{pf::AudioBackend::Null};
    game::GameStartup startup;
    std::string error;

    bool Start()
    {
        if (!startup.Build(world, assets, false, error))
        {
            return false;
        }
        game::IGameController::Instance->btnHomeStartGame();
        world.Run(300);
        return true;
    }
};

// range(0): 0 the frame alone, 1 the referee's check alone.
void BM_RefereeCheck(benchmark::State& state)
{
    Stage1 s;
    if (!s.Start())
    {
        state.SkipWithError(s.error.c_str());
        return;
    }
    game::MonkeyReferee referee;
    std::string what;
    std::uint64_t frame = 0;
    for (auto _ : state)
    {
        if (state.range(0) == 0)
        {
            game::IGameController::Instance->Mang = 3; // the stage stays in play however often he dies
            s.world.Step();
        }
        else
        {
            benchmark::DoNotOptimize(referee.Check(s.world, frame++, what));
        }
    }
    state.counters["objects"] = static_cast<double>(s.world.scene().ObjectCount());
}

} // namespace

BENCHMARK(BM_RefereeCheck)->Arg(0)->Arg(1)->ArgNames({"check"})->Unit(benchmark::kMicrosecond);
