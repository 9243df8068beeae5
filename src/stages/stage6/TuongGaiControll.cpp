/*
 * Plays a wall's spike attack while the player is near and blows the wall up once its hit points
 * are gone. OnTick asks for the attack, and the animation hands back to "Idle" through the
 * registered EndAttack operation.
 */
#include "stages/stage6/TuongGaiControll.h"

#include "audio/SoundManagerController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace game
{

TuongGaiControll::TuongGaiControll()
{
    RegisterOperation("EndAttack", &TuongGaiControll::EndAttack);
}

void TuongGaiControll::EndAttack()
{
    // Only the animation is changed here, so if the player is still in range the next tick asks
    // for "Attack" again.
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Idle");
    }
}

void TuongGaiControll::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Idle");
    }
}

void TuongGaiControll::OnTick()
{
    pf::Vec2 player;
    // Only the horizontal distance counts, so a player well above or below the wall sets it off
    // too.
    if (EnemyAni == nullptr || !PlayerPosition(player) || std::fabs(Position().x - player.x) > kRange)
    {
        return;
    }
    EnemyAni->Play("Attack");
}

void TuongGaiControll::OnTriggerEnter(pf::Collider& other)
{
    // Out of hit points, the wall goes at the next touch of anything, the player's body included.
    if (HpEnemy <= 0)
    {
        // The two blasts sit two units and one unit above the wall's position, spreading over its
        // height.
        Explode(Position() + pf::Vec2{0.0f, 2.0f});
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        Explode(Position() + pf::Vec2{0.0f, 1.0f});
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        gameObject()->SetActive(false);
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void TuongGaiControll::Register(pf::Registry& registry)
{
    RegisterEnemy<TuongGaiControll>(registry, "TuongGaiControll");
}

} // namespace game
