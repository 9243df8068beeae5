/*
 * Counts destroyed lights in sinhboss, a counter shared through the game controller, and spawns
 * the boss once the counter has reached the limit. The constructors pick the limit and the
 * controller field that holds the boss, so derived lights reuse the same death handling.
 */
#include "stages/stage2/Lightboss.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace game
{

Lightboss::Lightboss() : Lightboss(kLightsBeforeBoss, &IGameController::BossTronMap2)
{
}

Lightboss::Lightboss(int lightsBeforeBoss, BossField boss) : _lightsBeforeBoss(lightsBeforeBoss), _boss(boss)
{
}

void Lightboss::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    if (IGameController* gc = IGameController::Instance)
    {
        // With a limit of 3 and a counter at 0, three deaths raise it to 3; the fourth spawns the
        // boss and leaves it there.
        if (gc->sinhboss >= _lightsBeforeBoss)
        {
            if (const pf::Template* boss = gc->*_boss)
            {
                pool().Spawn(boss);
            }
        }
        else
        {
            gc->sinhboss += 1;
        }
    }
    gameObject()->SetActive(false);
}

void Lightboss::Register(pf::Registry& registry)
{
    RegisterEnemy<Lightboss>(registry, "Lightboss");
}

} // namespace game
