// One frame of the engine core: 2,000 active objects ticking and 500 routines waiting on timers.
#include "AllocCounter.h"

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

// A behaviour whose tick does a little arithmetic, as a typical enemy or bullet does.
class Drifter : public pf::Behaviour
{
public:
    float phase = 0.0f;
    void OnTick() override
    {
        phase += time().deltaTime * 1.5f;
        if (phase > 6.2831853f)
        {
            phase -= 6.2831853f;
        }
        pf::Vec2 p = transform().localPosition();
        transform().SetLocalPosition({p.x + 0.01f * phase, p.y - 0.005f * phase});
    }
};

// Waits on a timer over and over, as blinking and spawning routines do.
class Waiter : public pf::Behaviour
{
public:
    int rounds = 0;
    pf::Routine Loop(float every)
    {
        for (;;)
        {
            rounds += 1;
            co_await pf::Wait(every);
        }
    }
};

void BM_CoreFrame(benchmark::State& state)
{
    pf::World world(7);
    for (int i = 0; i < 2000; ++i)
    {
        pf::GameObject* o = world.scene().Create("drifter");
        o->AddComponent<Drifter>();
    }
    for (int i = 0; i < 500; ++i)
    {
        pf::GameObject* o = world.scene().Create("waiter");
        auto* w = o->AddComponent<Waiter>();
        w->StartRoutine(w->Loop(0.1f + 0.001f * static_cast<float>(i)));
    }
    world.Run(120); // warm up: first-frame hooks, vectors at their size

    std::size_t before = bench::AllocationCount();
    auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        world.Step();
        frames += 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t allocations = bench::AllocationCount() - before;
    double perFrame = seconds / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    // Share of the 16.7 ms frame budget, in percent.
    state.counters["budget_pct"] = 100.0 * perFrame / (1.0 / 60.0);
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

} // namespace

