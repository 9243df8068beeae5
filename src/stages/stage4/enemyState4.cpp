/*
 * Plays the rifleman's entrance, two shots and exit. Xuly shows him and starts the step in, then
 * launches CreateBullet without waiting for that step, so the shooting keeps its own clock.
 * Counted from his appearance, the step ends at 1 s, the shots leave at 3 s and 4 s, and the run
 * out lasts from 5 s to 11 s.
 */
#include "stages/stage4/enemyState4.h"

#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"

namespace game
{

enemyState4::enemyState4()
{
    RegisterOperation("EnemyDoAttack", &enemyState4::EnemyDoAttack);
}

pf::Routine enemyState4::Xuly()
{
    co_await pf::Wait(Time);
    PlayState(Run);
    transform().SetLocalScale({1.0f, 1.0f});
    const float x = Position().x;
    if (x > 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x - kStepIn, kStepInTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(this, &enemyState4::PlayAttack);
        SetFlip(false);
    }
    else if (x < 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x + kStepIn, kStepInTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(this, &enemyState4::PlayAttack);
        SetFlip(true);
    }
    StartRoutine(CreateBullet());
}

void enemyState4::PlayAttack()
{
    PlayState(Attack);
}

void enemyState4::EnemyDoAttack()
{
    // This is the full CreateBullet sequence, with its waits and its run out.
    StartRoutine(CreateBullet());
}

pf::Routine enemyState4::CreateBullet()
{
    co_await pf::Wait(kAimDelay);
    Fire();
    co_await pf::Wait(kShotGap);
    Fire();
    co_await pf::Wait(kShotGap);
    PlayState(Run);
    // The side is read afresh after the step in: one who stepped from x = 3 to 2 now runs to -3.
    const float x = Position().x;
    if (x > 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x - kRunOut, kRunOutTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(static_cast<RoomTweenSoldier*>(this), &RoomTweenSoldier::Leave);
    }
    else if (x < 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x + kRunOut, kRunOutTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(static_cast<RoomTweenSoldier*>(this), &RoomTweenSoldier::Leave);
    }
}

void enemyState4::Fire()
{
    pf::Vec2 target;
    // The target is looked up for each shot, so the second follows a player who has moved.
    if (!PlayerPosition(target))
    {
        return;
    }
    FireBullet(Position(), AimAngle(target) + kLean, nullptr, ShotSpeed::Room);
}

void enemyState4::Register(pf::Registry& registry)
{
    RegisterSoldier<enemyState4>(registry, "enemyState4");
}

} // namespace game
