#include "stages/stage5/BuletBossSt5.h"

#include "game/MainView.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void BuletBossSt5::OnTick()
{
    pf::ViewRect view;
    if (FindMainView(world(), view) && view.Outside(Position()))
    {
        pool().Recycle(gameObject());
    }
}

void BuletBossSt5::OnDisable()
{
    // Tweens outlive a deactivation: a pooled shell must not carry its old path into its next life.
    world().tweens().Kill(transform());
}

void BuletBossSt5::OnTriggerEnter(pf::Collider& other)
{
    const bool playerBullet = IsPlayerBullet(*other.gameObject());
    IEnemyBasic::OnTriggerEnter(other);
    if (!playerBullet || HpEnemy > 0)
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    // A shell without hit points has already gone back to its pool through the base rule's death.
    if (gameObject()->activeInHierarchy())
    {
        pool().Recycle(gameObject());
    }
}

void BuletBossSt5::Register(pf::Registry& registry)
{
    RegisterEnemy<BuletBossSt5>(registry, "BuletBossSt5");
}

} // namespace game
