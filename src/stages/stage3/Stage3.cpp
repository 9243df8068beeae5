/*
 * Registers stage 3's behaviours and catalogue fields, and plays its exit. The exit spawns an
 * animated figure where the player stands, slides it to x = 0 and makes it jump. A routine on the
 * game controller then recycles the figure and the boss and asks for the win check. The steps are
 * chained, so one that stops early also stops those after it.
 */
#include "stages/stage3/Stage3.h"

#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "player/IPlayerController.h"
#include "stages/stage3/BanDanBossState3.h"
#include "stages/stage3/BossState3.h"
#include "stages/stage3/DaLan.h"
#include "stages/stage3/EnemyWater.h"
#include "stages/stage3/ScollBgWater.h"
#include "stages/stage3/SpawnDa.h"
#include "stages/stage3/TayQuai.h"

#include <cmath>

namespace game
{

void RegisterStage3(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    EnemyWater::Register(registry);
    SpawnDa::Register(registry);
    DaLan::Register(registry);
    ScollBgWater::Register(registry);
    BossState3::Register(registry);
    BanDanBossState3::Register(registry);
    TayQuai::Register(registry);
    // These strings are the names used in the scene; the members reach the controller through the
    // Stage3Catalogue it inherits.
    catalogue.Field("BuletBossState3", &Stage3Catalogue::BuletBossState3)
        .Field("BossState3", &Stage3Catalogue::BossState3)
        .Field("HoatCanhMap3", &Stage3Catalogue::HoatCanhMap3)
        .Field("DaLan", &Stage3Catalogue::DaLan)
        .Field("BuletEnemyWater", &Stage3Catalogue::BuletEnemyWater);
}

namespace
{

// The exit's end, on the game controller (whose resets stop it by name): the animation and the boss
// go back to the pool, and the stage is won.
pf::Routine RecyCle(IGameController& gc, pf::ObjectHandle obj, pf::ObjectHandle obj2)
{
    // Leaves the jump 0.8 s on screen before the figure is taken away.
    co_await pf::Wait(0.8f);
    // Both objects are looked up only after the wait, and one that is gone by then is skipped
    // without holding up the win.
    if (pf::GameObject* o = obj.Get())
    {
        gc.pool().Recycle(o);
    }
    if (pf::GameObject* o = obj2.Get())
    {
        gc.pool().Recycle(o);
    }
    gc.CheckWin();
}

} // namespace

void ChuyenCanhMap3(pf::GameObject* Boss3)
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    IPlayerController* player = IPlayerController::Instance;
    const pf::Vec2 at = player != nullptr ? player->transform().position() : pf::Vec2{};
    pf::GameObject* t = gc->pool().Spawn(gc->HoatCanhMap3, at);
    if (t == nullptr)
    {
        return;
    }
    // The time grows with the distance, giving an average of 2 units per second: from x = 3 or x =
    // -3 the run takes 1.5 s.
    const float x0 = t->transform().position().x;
    // Handles, not raw pointers, because either object may be gone when the run ends.
    pf::ObjectHandle exit(t);
    pf::ObjectHandle boss(Boss3);
    gc->world()
        .tweens()
        .MoveX(t->transform(), 0.0f, std::fabs(x0) * 0.5f)
        .OnComplete(
            [gc, exit, boss]
            {
                pf::GameObject* obj = exit.Get();
                // With the figure gone the chain ends here, and the win check isn't reached from
                // this exit.
                if (obj == nullptr)
                {
                    return;
                }
                if (pf::Animator* ani = obj->GetComponent<pf::Animator>())
                {
                    ani->Play("HoatCanhJump");
                }
                if (pf::Rigidbody* body = obj->GetComponent<pf::Rigidbody>())
                {
                    body->SetVelocity({0.0f, 6.0f});
                }
                gc->StartRoutine("RecyCle", RecyCle(*gc, exit, boss));
            });
}

} // namespace game
