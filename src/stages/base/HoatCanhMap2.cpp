/*
 * Plays the walk and lift that close a base stage, then calls for the win check. Begin swaps the
 * player for a spawned outro object and recycles the boss. From there the object runs itself:
 * OnTick walks it left to kWalkEndX, then starts a single upward tween whose completion recycles
 * it and calls CheckWin.
 */
#include "stages/base/HoatCanhMap2.h"

#include "game/IGameController.h"
#include "game/Show.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

namespace
{

void Look(pf::GameObject& o, const char* state, bool flip)
{
    if (auto* ani = o.GetComponent<pf::Animator>())
    {
        ani->Play(state, true);
    }
    if (auto* sr = o.GetComponent<pf::SpriteRenderer>())
    {
        sr->flipX = flip;
    }
}

} // namespace

void HoatCanhMap2::OnEnable()
{
    // A pooled object can come back with check still true, which would keep the lift from
    // starting.
    check = false;
    Look(*gameObject(), "HoatCanhMap2", true);
    if (ThanhDung != nullptr)
    {
        ThanhDung->SetActive(false);
    }
}

void HoatCanhMap2::OnTick()
{
    pf::Transform& t = transform();
    if (t.position().x > kWalkEndX)
    {
        // One unit per second, so a walk from x = 0 to -3.57 takes about 3.6 seconds.
        t.SetPosition(t.position() + pf::Vec2{-1.0f, 0.0f} * time().deltaTime);
        return;
    }
    if (check)
    {
        return;
    }
    // Latched before the tween starts; otherwise every later tick would add another lift.
    check = true;
    if (ThanhDung != nullptr)
    {
        ThanhDung->SetActive(true);
    }
    Look(*gameObject(), "HoatCanhMap2_2", false);
    pf::GameObject* self = gameObject();
    world()
        .tweens()
        .MoveY(t, t.position().y + kRise, kRiseTime)
        .OnComplete(
            [self, this]
            {
                pool().Recycle(self);
                if (IGameController* gc = IGameController::Instance)
                {
                    gc->CheckWin();
                }
            });
}

void HoatCanhMap2::Begin(pf::GameObject& boss)
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    // The boss's position is only the fallback for when there is no player.
    pf::Vec2 at = boss.transform().position();
    if (gc->Player != nullptr)
    {
        at = gc->Player->transform().position();
    }
    Show(gc->JoyStickControl, false);
    Show(gc->Player, false);
    if (gc->HoatCanhMap2 != nullptr)
    {
        gc->pool().Spawn(gc->HoatCanhMap2, at, 0.0f);
    }
    // Begin is static and has no pool of its own, so it uses the controller's.
    gc->pool().Recycle(&boss);
}

void HoatCanhMap2::Register(pf::Registry& registry)
{
    registry.Class<HoatCanhMap2>("HoatCanhMap2").Field("ThanhDung", &HoatCanhMap2::ThanhDung);
}

} // namespace game
