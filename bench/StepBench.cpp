// The stage-1 win replay's steps as the headless game plays them (test::InProcessReplay): input, the
// world's step, then the referee. Start-up is left out: the counters are the step alone and the
// referee's check alone (means), the processor time of the two together (mean), the refereed step's
// median, 99th percentile and longest (microseconds), and the speed of the refereed steps as a multiple
// of real time (6,800 frames are 113 seconds of play).
#include "FrameMeter.h"
#include "InProcessReplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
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

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The processor time this thread has had: on a busy machine, steps timed by the clock also count the
// time others ran.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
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
        test::InProcessReplay replay;
        replay.checkRules = true;
        if (!replay.Open(script, "", error) || !replay.Build(SourceDir() + "/assets", error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        steps.reserve(steps.size() + replay.endFrame());
        checks.reserve(checks.size() + replay.endFrame());
        const double cpu0 = ThreadSeconds();
        while (!replay.done())
        {
            auto t0 = Clock::now();
            replay.Play();
            auto t1 = Clock::now();
            replay.Check();
            auto t2 = Clock::now();
            steps.push_back(Seconds(t0, t1));
            checks.push_back(Seconds(t1, t2));
            stepTotal += steps.back();
            checkTotal += checks.back();
            frames += 1.0;
        }
        cpuTotal += ThreadSeconds() - cpu0;
        if (!replay.broken().empty())
        {
            state.SkipWithError(replay.broken().c_str());
            return;
        }
    }
    std::vector<double> both(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        both[i] = steps[i] + checks[i];
    }
    state.counters["step_mean_us"] = 1e6 * stepTotal / frames;
    state.counters["check_mean_us"] = 1e6 * checkTotal / frames;
    state.counters["p50_us"] = 1e6 * bench::Percentile(both, 0.5);
    state.counters["p99_us"] = 1e6 * bench::Percentile(both, 0.99);
    state.counters["max_us"] = 1e6 * bench::Percentile(both, 1.0);
    state.counters["cpu_mean_us"] = 1e6 * cpuTotal / frames;
    state.counters["check_p50_us"] = 1e6 * bench::Percentile(checks, 0.5);
    state.counters["x_real_time"] = (frames / 60.0) / (stepTotal + checkTotal);
}
BENCHMARK(BM_Stage1RefereedSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
