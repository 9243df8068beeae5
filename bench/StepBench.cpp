// The stage-1 win replay's steps as the headless game plays them: input, the world's step, then the
// random player's referee. Start-up is left out: the counters are the step alone and the referee's check
// alone (means), the processor time of the two together (mean), the refereed step's median, 99th percentile and longest (microseconds), and the speed
// of the refereed steps as a multiple of real time (6,800 frames are 113 seconds of play).
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "game/MonkeyReferee.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/render/SpriteAtlas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

std::string SourceDir() { return std::filesystem::path(__FILE__).parent_path().parent_path().string(); }

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The processor time this thread has had: on a busy machine, steps timed by the clock also count the
// time others ran.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Percentile(std::vector<double>& v, double p)
{
    if (v.empty())
    {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

void BM_Stage1RefereedSteps(benchmark::State& state)
{
    const std::string script = SourceDir() + "/tests/replays/stage1-win.txt";
    std::vector<double> steps;
    std::vector<double> checks;
    double stepTotal = 0.0;
    double checkTotal = 0.0;
    double cpuTotal = 0.0;
    double frames = 0.0;
    for (auto _ : state)
    {
        std::string error;
        pf::Recording recording;
        if (!pf::LoadRecording(script, recording, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        pf::InputReplayer replayer(std::move(recording));
        pf::World world(replayer.recording().hasSeed ? replayer.recording().seed : 12345);
        pf::Assets assets(SourceDir() + "/assets");
        pf::AudioDevice audio(pf::AudioBackend::Null);
        game::GameStartup startup;
        game::IGameController::StartLevel = 1;
        if (!startup.Build(world, assets, false, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        game::MonkeyReferee referee;
        pf::InputMapper mapper;
        std::vector<pf::InputEvent> events;
        events.reserve(64);
        const std::uint64_t end = replayer.endFrame();
        steps.reserve(steps.size() + end);
        checks.reserve(checks.size() + end);
        const double cpu0 = ThreadSeconds();
        for (std::uint64_t frame = 0; frame < end; ++frame)
        {
            auto t0 = Clock::now();
            events.clear();
            replayer.TakeEvents(frame, events);
            for (const pf::InputEvent& e : events)
            {
                mapper.Feed(e, world.input());
            }
            world.Step();
            auto t1 = Clock::now();
            referee.KeepLives();
            std::string what;
            if (!referee.Check(world, frame, what))
            {
                state.SkipWithError(what.c_str());
                return;
            }
            auto t2 = Clock::now();
            steps.push_back(Seconds(t0, t1));
            checks.push_back(Seconds(t1, t2));
            stepTotal += steps.back();
            checkTotal += checks.back();
        }
        cpuTotal += ThreadSeconds() - cpu0;
        frames += static_cast<double>(end);
    }
    std::vector<double> both(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        both[i] = steps[i] + checks[i];
    }
    state.counters["step_mean_us"] = 1e6 * stepTotal / frames;
    state.counters["check_mean_us"] = 1e6 * checkTotal / frames;
    state.counters["p50_us"] = 1e6 * Percentile(both, 0.5);
    state.counters["p99_us"] = 1e6 * Percentile(both, 0.99);
    state.counters["max_us"] = 1e6 * Percentile(both, 1.0);
    state.counters["cpu_mean_us"] = 1e6 * cpuTotal / frames;
    state.counters["check_p50_us"] = 1e6 * Percentile(checks, 0.5);
    state.counters["x_real_time"] = (frames / 60.0) / (stepTotal + checkTotal);
}
BENCHMARK(BM_Stage1RefereedSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
