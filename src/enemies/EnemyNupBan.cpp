/*
 * Runs a shot clock while the player is near, and each time it comes due starts two routines in
 * turn: Attack waits, then CreateBullet turns to the player, plays the firing animation and
 * shoots. The bullet leaves about 0.55 seconds after the clock, 0.3 plus 0.25.
 */
#include "enemies/EnemyNupBan.h"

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

void EnemyNupBan::OnTick()
{
    IEnemyBasic::OnTick();
    pf::Vec2 player;
    // Only the horizontal distance counts. Out of range the clock is not advanced here and keeps
    // its value.
    if (!PlayerPosition(player) || std::fabs(player.x - Position().x) > kRange)
    {
        return;
    }
    if (CadenceDue(CountTimeAttack, time().deltaTime, kShotPeriod))
    {
        StartRoutine(Attack());
    }
}

pf::Routine EnemyNupBan::Attack()
{
    co_await pf::Wait(0.3f);
    StartRoutine(CreateBullet());
}

pf::Routine EnemyNupBan::CreateBullet()
{
    pf::Vec2 player;
    if (PlayerPosition(player))
    {
        float x = Position().x;
        // Acts only when the player has changed sides; an equal x counts as the right. The picture
        // faces left unflipped, so facing right needs flipX.
        if (x > player.x && IsFacingRight)
        {
            IsFacingRight = false;
            if (sprite != nullptr)
            {
                sprite->flipX = false;
            }
            Angle = 180.0f;
        }
        else if (x <= player.x && !IsFacingRight)
        {
            IsFacingRight = true;
            if (sprite != nullptr)
            {
                sprite->flipX = true;
            }
            Angle = 0.0f;
        }
    }
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("StatusDungBan", true);
    }
    co_await pf::Wait(0.25f);
    // Angle was chosen before the wait, so a player who crosses over meanwhile is still shot at on
    // the old side.
    FireBullet(Position() + pf::Vec2{0.0f, 1.0f / 2.5f}, Angle);
}

void EnemyNupBan::OnTriggerEnter(pf::Collider& other)
{
    (void)other;
    if (HpEnemy > 0)
    {
        return;
    }
    // Without a controller the death effect is left out, but the enemy is still switched off.
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnThrown(gc->EffectEnemy2Die, Position(), {1.0f, 4.0f});
    }
    gameObject()->SetActive(false);
}

void EnemyNupBan::Register(pf::Registry& registry)
{
    RegisterEnemy<EnemyNupBan>(registry, "EnemyNupBan")
        .Field("CountTimeAttack", &EnemyNupBan::CountTimeAttack)
        .Field("IsFacingRight", &EnemyNupBan::IsFacingRight);
}

} // namespace game
