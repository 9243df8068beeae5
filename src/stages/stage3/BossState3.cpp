/*
 * Plays the boss's entrance on each enabling: the listed sprites start black and are tweened to
 * white, the first child is switched on at once, and a routine wakes the arms later. Both delays
 * are 5 seconds, so the arms arrive as the fade ends.
 */
#include "stages/stage3/BossState3.h"

#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

void BossState3::OnEnable()
{
    for (pf::SpriteRenderer* r : material)
    {
        if (r == nullptr)
        {
            continue;
        }
        // Set before the tween so that a repeated entrance starts dark again; alpha stays 1, which
        // makes the boss a black shape rather than a transparent one.
        r->material.color = pf::Color{0.0f, 0.0f, 0.0f, 1.0f};
        world().tweens().MaterialColorTo(*r, pf::Color::White(), kFade);
    }
    if (transform().childCount() > 0)
    {
        transform().GetChild(0)->gameObject()->SetActive(true);
    }
    StartRoutine(EnableTayBoss());
}

pf::Routine BossState3::EnableTayBoss()
{
    co_await pf::Wait(kArmsAfter);
    for (pf::GameObject* arm : {TayBoss1, TayBoss2})
    {
        if (arm != nullptr)
        {
            arm->SetActive(true);
        }
    }
}

void BossState3::Register(pf::Registry& registry)
{
    registry.Class<BossState3>("BossState3")
        .Field("TayBoss1", &BossState3::TayBoss1)
        .Field("TayBoss2", &BossState3::TayBoss2)
        .Field("material", &BossState3::material);
}

} // namespace game
