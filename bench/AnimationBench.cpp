// One frame of tweens and sprite animation: 1,000 objects moving on chained tweens (each completion
// starts the next tween) and 1,000 animators whose looping clips call an operation twice per loop.
#include "FrameMeter.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

namespace
{

// Bobs up and down forever, one tween at a time, as the crawlers and the base soldiers do.
class Bobber : public pf::Behaviour
{
public:
    float offset = 1.0f;
    void Next()
    {
        offset = -offset;
        world()
            .tweens()
            .LocalMoveY(transform(), transform().localPosition().y + offset, 0.25f)
            .SetEase(pf::Ease::InBack)
            .OnComplete(this, &Bobber::Next);
    }
};

// Counts the calls of its animation's events.
class Shooter : public pf::Behaviour
{
public:
    int shots = 0;
    void OnCreate() override { RegisterOperation("BanDan", &Shooter::BanDan); }
    void BanDan() { shots += 1; }
};

void BM_AnimationFrame(benchmark::State& state)
{
    pf::Sprite sprites[6];
    pf::AnimationClip clip;
    clip.name = "fire";
    for (const pf::Sprite& s : sprites)
    {
        clip.frames.push_back(&s);
    }
    clip.framesPerSecond = 12.0f;
    clip.events = {{0.1f, "BanDan"}, {0.3f, "BanDan"}};
    pf::AnimatorController controller;
    controller.AddState("Fire", &clip);

    pf::World world(7);
    for (int i = 0; i < 1000; ++i)
    {
        pf::GameObject* o = world.scene().Create("bobber");
        o->AddComponent<Bobber>()->Next();
    }
    for (int i = 0; i < 1000; ++i)
    {
        pf::GameObject* o = world.scene().Create("shooter");
        o->AddComponent<pf::SpriteRenderer>();
        o->AddComponent<Shooter>();
        o->AddComponent<pf::Animator>()->SetController(&controller);
    }
    world.Run(120); // warm up: every pooled list at its size

    bench::MeasureFrames(state, [&] { world.Step(); });
    state.counters["tween_slots"] = world.tweens().Capacity();
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

} // namespace
