/*
 * Runs an enemy that stays in place and answers a near player with timed bursts of three aimed
 * shots. OnTick keeps the clock and starts a burst, which starts one routine per shot; that
 * routine aims first and fires a moment later. Angle, set when aiming, is the state they share: it
 * picks the stance shown, the muzzle and the bullet's direction.
 */
#include "enemies/IEnemy1Attack.h"

#include "audio/SoundManagerController.h"
#include "game/Cadence.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace game
{

void IEnemy1Attack::OnTick()
{
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(AxisDistance(player)) > kRange)
    {
        return;
    }
    // Out of range this is not reached, so the clock gains no time while the player is away.
    if (CadenceDue(CountTimeAttack, time().deltaTime, kBurstPeriod))
    {
        StartRoutine(Attack());
    }
}

pf::Routine IEnemy1Attack::Attack()
{
    // The shot routines overlap the waits here: aims fall at about 0, 0.3 and 0.6 s, bullets at
    // 0.25, 0.55 and 0.85 s. The 0.25 s delay must stay below the 0.3 s gap, or the next aim would
    // overwrite Angle before this shot has used it.
    StartRoutine(CreateBullet());
    co_await pf::Wait(0.3f);
    StartRoutine(CreateBullet());
    co_await pf::Wait(0.3f);
    StartRoutine(CreateBullet());
}

pf::Routine IEnemy1Attack::CreateBullet()
{
    CallAngle();
    co_await pf::Wait(0.25f);
    FireBullet(MuzzleFor(Angle), Angle);
}

void IEnemy1Attack::CallAngle()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        // Angle keeps its last value, so a shot already begun still leaves in the old direction.
        return;
    }
    pf::Vec2 own = Position();
    if (own.x > player.x && IsFacingRight)
    {
        IsFacingRight = false;
        if (sprite != nullptr)
        {
            sprite->flipX = false;
        }
    }
    else if (own.x <= player.x && !IsFacingRight)
    {
        IsFacingRight = true;
        if (sprite != nullptr)
        {
            sprite->flipX = true;
        }
    }
    Direct = player - own;
    Angle = AimAngle(player);
    if (EnemyAni == nullptr)
    {
        return;
    }
    EnemyAni->Play(Stance(Angle), true);
}

const char* IEnemy1Attack::Stance(float angle)
{
    if (angle > 30.0f && angle < 150.0f)
    {
        return "2";
    }
    return angle > -150.0f && angle < -30.0f ? "3" : "1";
}

pf::Vec2 IEnemy1Attack::MuzzleFor(float angle) const
{
    // At 60 degrees muzzle 0 gets a positive x offset; at 120 the same muzzle keeps its stored
    // one. 170 and -170 fall to the last branch: the level muzzle on the left.
    int index = 1;
    bool rightSide = true;
    if (angle > 30.0f && angle <= 90.0f)
    {
        index = 0;
    }
    else if (angle > 90.0f && angle <= 150.0f)
    {
        index = 0;
        rightSide = false;
    }
    else if (angle > -150.0f && angle <= -90.0f)
    {
        index = 2;
        rightSide = false;
    }
    else if (angle > -90.0f && angle <= -30.0f)
    {
        index = 2;
    }
    else if (!(angle > -30.0f && angle <= 30.0f))
    {
        rightSide = false; // above 150, or -150 and below
    }
    pf::Vec2 own = Position();
    if (index >= static_cast<int>(AttackPositions.size()) || AttackPositions[index] == nullptr)
    {
        return own;
    }
    pf::Vec2 offset = AttackPositions[index]->localPosition();
    if (rightSide)
    {
        offset.x = std::fabs(offset.x);
    }
    return own + offset;
}

void IEnemy1Attack::OnTriggerEnter(pf::Collider& other)
{
    if (HpEnemy <= 0)
    {
        if (const IGameController* gc = IGameController::Instance)
        {
            SpawnThrown(gc->EffectEnemy2Die, Position(), {1.0f, 4.0f});
        }
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        gameObject()->SetActive(false);
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void IEnemy1Attack::Register(pf::Registry& registry)
{
    RegisterEnemy<IEnemy1Attack>(registry, "IEnemy1Attack")
        .Field("AttackPositions", &IEnemy1Attack::AttackPositions)
        .Field("Angle", &IEnemy1Attack::Angle)
        .Field("Direct", &IEnemy1Attack::Direct)
        .Field("IsFacingRight", &IEnemy1Attack::IsFacingRight)
        .Field("CountTimeAttack", &IEnemy1Attack::CountTimeAttack);
}

} // namespace game
