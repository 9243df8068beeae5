/*
 * Fires a shell to the left at a fixed cadence while the player is in range, and blows the cannon
 * up when a player bullet touches it with no hit points left. OnTick feeds the cadence clock and
 * starts BanDan, which plays the shot animation and releases the shell a moment later.
 */
#include "stages/stage5/enemyPhaoSt5.h"

#include "audio/SoundManagerController.h"
#include "game/Cadence.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game
{

void enemyPhaoSt5::OnTick()
{
    pf::Vec2 player;
    // Returning here also skips CadenceDue, so the clock gains nothing while the player is absent
    // or too far away.
    if (!PlayerPosition(player) || std::fabs(AxisDistance(player)) > kRange)
    {
        return;
    }
    if (CadenceDue(CountTimeAttack, time().deltaTime, kInterval))
    {
        StartRoutine(BanDan());
    }
}

pf::Routine enemyPhaoSt5::BanDan()
{
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Ban", true);
    }
    // The shell follows the start of the animation by 0.15 s, and its starting point is worked out
    // after the wait.
    co_await pf::Wait(0.15f);
    FireBullet(Position() + pf::Vec2{-0.5f, 0.9f}, 180.0f, &IGameController::BuletDo);
}

void enemyPhaoSt5::OnTriggerEnter(pf::Collider& other)
{
    if (IsPlayerBullet(*other.gameObject()) && HpEnemy <= 0)
    {
        Explode(Position() + pf::Vec2{0.0f, 0.5f});
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        // The cannon is switched off before the base handler, which therefore gets this touch on
        // an inactive object.
        gameObject()->SetActive(false);
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void enemyPhaoSt5::Register(pf::Registry& registry)
{
    RegisterEnemy<enemyPhaoSt5>(registry, "enemyPhaoSt5")
        .Field("CountTimeAttack", &enemyPhaoSt5::CountTimeAttack);
}

} // namespace game
