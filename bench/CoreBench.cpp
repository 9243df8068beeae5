// One frame of the engine core: 2,000 active objects ticking and 500 routines waiting on timers.
#include "FrameMeter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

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

    bench::MeasureFrames(state, [&] { world.Step(); });
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

} // namespace
