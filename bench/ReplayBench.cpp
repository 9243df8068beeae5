// The stage-1 win replay played in-process as the headless game plays it (test::InProcessReplay: its
// settings lines, fresh settings, the null audio device, the shipped content): start-up, then every step
// timed on its own. Reports the median, the 99th percentile and the longest step as shares of the 16.7 ms
// frame budget, the heap allocations per step once the stage has run its first second (the stepping
// thread's; other_thread_allocs counts what the other threads allocated meanwhile, per run), and the whole
// run's speed as a multiple of real time (start-up included), beside the time inside Box2D's own steps
// (box2d_ms, and the speed the run would have if nothing else cost anything); EF_ALLOC_SITES=1 lists what
// still allocates after warm-up. The argument picks the settings store: in memory (0) or in a folder (1).
#include "AllocCounter.h"
#include "FrameMeter.h"
#include "InProcessReplay.h"

#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

std::string SourceDir()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().string();
}

// The frame the stage starts at in the win replay (Return pressed on the home panel at frame 10, then
// the three-second title card), plus one second.
constexpr std::uint64_t kWarmFrames = 10 + 180 + 60;

struct ReplayRun
{
    std::vector<double> steps;              // seconds per step
    std::size_t warmAllocations = 0;        // by the stepping thread
    std::size_t otherThreadAllocations = 0; // by the others meanwhile (the settings writer)
    std::uint64_t warmSteps = 0;
    double totalSeconds = 0.0;
    double startSeconds = 0.0;
    double solverSeconds = 0.0; // inside Box2D's own step
    std::uint64_t longestFrame = 0;
    std::string error;
};

ReplayRun PlayReplay(const std::string& script, const std::string& settingsDir)
{
    ReplayRun run;
    auto t0 = Clock::now();
    test::InProcessReplay replay;
    if (!replay.Open(script, settingsDir, run.error) || !replay.Build(SourceDir() + "/assets", run.error))
    {
        return run;
    }
    run.steps.reserve(replay.endFrame());
    replay.world().physics().SetTimingSolver(true);
    auto t1 = Clock::now();
    run.startSeconds = std::chrono::duration<double>(t1 - t0).count();
    const bool sites = std::getenv("EF_ALLOC_SITES") != nullptr;
    while (!replay.done())
    {
        const std::uint64_t frame = replay.frame();
        std::size_t allocationsBefore = bench::AllocationCount();
        std::size_t ownBefore = bench::ThreadAllocationCount();
        auto s0 = Clock::now();
        replay.Step();
        auto s1 = Clock::now();
        run.steps.push_back(std::chrono::duration<double>(s1 - s0).count());
        if (run.steps.back() > run.steps[run.longestFrame])
        {
            run.longestFrame = frame;
        }
        if (frame >= kWarmFrames)
        {
            const std::size_t own = bench::ThreadAllocationCount() - ownBefore;
            run.warmAllocations += own;
            run.otherThreadAllocations += bench::AllocationCount() - allocationsBefore - own;
            run.warmSteps += 1;
        }
        if (frame + 1 == kWarmFrames && sites)
        {
            bench::TraceAllocationSites(true);
        }
    }
    run.totalSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.solverSeconds = replay.world().physics().solverSeconds();
    if (sites)
    {
        bench::TraceAllocationSites(false);
        bench::PrintAllocationSites(stderr, 12);
    }
    return run;
}

void BM_Stage1Replay(benchmark::State& state)
{
    std::string script = SourceDir() + "/tests/replays/stage1-win.txt";
    // 0: a fresh store in memory, as headless runs keep; 1: a settings folder, as the windowed game keeps.
    std::string settingsDir;
    if (state.range(0) != 0)
    {
        settingsDir = (std::filesystem::temp_directory_path() / "eightfronts-replay-bench").string();
    }
    std::vector<double> steps;
    double warmAllocations = 0.0;
    double otherThreadAllocations = 0.0;
    double warmSteps = 0.0;
    double total = 0.0;
    double start = 0.0;
    double gameSeconds = 0.0;
    double runs = 0.0;
    double longestFrame = 0.0;
    double solver = 0.0;
    for (auto _ : state)
    {
        if (!settingsDir.empty())
        {
            std::error_code ec;
            std::filesystem::remove_all(settingsDir, ec);
        }
        ReplayRun run = PlayReplay(script, settingsDir);
        if (!run.error.empty())
        {
            state.SkipWithError(run.error.c_str());
            return;
        }
        if (steps.empty() || run.steps[run.longestFrame] > bench::Percentile(steps, 1.0))
        {
            longestFrame = static_cast<double>(run.longestFrame);
        }
        steps.insert(steps.end(), run.steps.begin(), run.steps.end());
        warmAllocations += static_cast<double>(run.warmAllocations);
        otherThreadAllocations += static_cast<double>(run.otherThreadAllocations);
        warmSteps += static_cast<double>(run.warmSteps);
        total += run.totalSeconds;
        start += run.startSeconds;
        solver += run.solverSeconds;
        gameSeconds += static_cast<double>(run.steps.size()) / 60.0;
        runs += 1.0;
    }
    constexpr double kBudget = 1.0 / 60.0;
    state.counters["p50_us"] = 1e6 * bench::Percentile(steps, 0.5);
    state.counters["p99_us"] = 1e6 * bench::Percentile(steps, 0.99);
    state.counters["max_us"] = 1e6 * bench::Percentile(steps, 1.0);
    state.counters["max_frame"] = longestFrame;
    state.counters["max_budget_pct"] = 100.0 * bench::Percentile(steps, 1.0) / kBudget;
    state.counters["warm_allocs_per_frame"] = warmSteps > 0.0 ? warmAllocations / warmSteps : 0.0;
    state.counters["other_thread_allocs"] = otherThreadAllocations / runs;
    state.counters["start_ms"] = 1000.0 * start / runs;
    state.counters["x_real_time"] = total > 0.0 ? gameSeconds / total : 0.0;
    // Box2D's own steps alone: the run cannot be faster than this, whatever the rest costs.
    state.counters["box2d_ms"] = 1000.0 * solver / runs;
    state.counters["x_real_time_box2d_alone"] = solver > 0.0 ? gameSeconds / solver : 0.0;
}
BENCHMARK(BM_Stage1Replay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

namespace
{

// Every stage's win replay, counting the heap allocations of its fight: from one second after the soldier
// enters the stage until it is won or lost (the window tests/alloc checks), per fight frame, from a
// brand-new settings store. EF_ALLOC_SITES=1 lists what allocates.
void BM_StageFightAllocations(benchmark::State& state)
{
    const std::string script =
        SourceDir() + "/tests/replays/stage" + std::to_string(state.range(0)) + "-win.txt";
    double allocations = 0.0;
    double frames = 0.0;
    const bool sites = std::getenv("EF_ALLOC_SITES") != nullptr;
    for (auto _ : state)
    {
        std::string error;
        test::InProcessReplay replay;
        if (!replay.Open(script, "", error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!replay.Build(SourceDir() + "/assets", error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        test::StageFight fight;
        while (!replay.done())
        {
            const std::uint64_t frame = replay.frame();
            const bool inFight = fight.InFight(frame);
            bench::TraceAllocationSites(sites && inFight);
            std::size_t before = bench::AllocationCount();
            replay.Step();
            bench::TraceAllocationSites(false);
            fight.Note(frame);
            if (inFight && !fight.over())
            {
                allocations += static_cast<double>(bench::AllocationCount() - before);
                frames += 1.0;
            }
        }
    }
    if (std::getenv("EF_ALLOC_SITES") != nullptr)
    {
        bench::PrintAllocationSites(stderr, 12);
    }
    state.counters["fight_frames"] = frames / static_cast<double>(state.iterations());
    state.counters["fight_allocs"] = allocations / static_cast<double>(state.iterations());
    state.counters["fight_allocs_per_frame"] = frames > 0.0 ? allocations / frames : 0.0;
}
BENCHMARK(BM_StageFightAllocations)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace
{

// Every stage's win replay, each step timed on its own, menus and stage starts included: the longest step
// and the frame it falls on, beside the median step, as microseconds and as shares of the 16.7 ms frame
// budget. The same input plays the same frames every run, so each frame's time is taken as its median
// over the runs: a step the machine's other work happened to interrupt once does not count as long, a
// step that is long every time does. max_of_runs_us is the longest single step seen, interruptions and all.
void BM_StageLongestStep(benchmark::State& state)
{
    const std::string script =
        SourceDir() + "/tests/replays/stage" + std::to_string(state.range(0)) + "-win.txt";
    std::vector<std::vector<double>> runs; // seconds per step, per run
    for (auto _ : state)
    {
        std::string error;
        test::InProcessReplay replay;
        if (!replay.Open(script, "", error) || !replay.Build(SourceDir() + "/assets", error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<double>& steps = runs.emplace_back();
        steps.reserve(replay.endFrame());
        while (!replay.done())
        {
            auto s0 = Clock::now();
            replay.Step();
            steps.push_back(std::chrono::duration<double>(Clock::now() - s0).count());
        }
    }
    std::size_t frames = runs.front().size();
    double worstSeen = 0.0;
    for (const std::vector<double>& steps : runs)
    {
        frames = std::min(frames, steps.size());
        worstSeen = std::max(worstSeen, bench::Percentile(steps, 1.0));
    }
    std::vector<double> perFrame(frames);
    std::vector<double> sample(runs.size());
    std::size_t longestFrame = 0;
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t r = 0; r < runs.size(); ++r)
        {
            sample[r] = runs[r][f];
        }
        perFrame[f] = bench::Percentile(sample, 0.5);
        longestFrame = perFrame[f] > perFrame[longestFrame] ? f : longestFrame;
    }
    constexpr double kBudget = 1.0 / 60.0;
    state.counters["p50_us"] = 1e6 * bench::Percentile(perFrame, 0.5);
    state.counters["max_us"] = 1e6 * perFrame[longestFrame];
    state.counters["max_frame"] = static_cast<double>(longestFrame);
    state.counters["max_budget_pct"] = 100.0 * perFrame[longestFrame] / kBudget;
    state.counters["max_of_runs_us"] = 1e6 * worstSeen;
}
BENCHMARK(BM_StageLongestStep)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
