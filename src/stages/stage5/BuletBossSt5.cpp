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

void BuletBossSt5::SetShooter(pf::GameObject* boss)
{
    m_shooter = pf::ObjectHandle(boss);
    m_sent = boss != nullptr;
    m_shooterShown = ShooterShown();
}

bool BuletBossSt5::ShooterShown() const
{
    const pf::GameObject* boss = m_shooter.Get();
    return boss != nullptr && boss->activeInHierarchy() && boss->transform().localScale().x != 0.0f;
}

bool BuletBossSt5::ShooterGone() const
{
    const pf::GameObject* boss = m_shooter.Get();
    return boss == nullptr || !boss->activeInHierarchy();
}

void BuletBossSt5::OnTick()
{
    pf::ViewRect view;
    if (FindMainView(world(), view) && view.Outside(Position()))
    {
        pool().Recycle(gameObject());
        return;
    }
    // At rest at its path's end, it is swept when its boss hides (the volley before last then goes), or
    // once its boss is gone.
    const bool shown = ShooterShown();
    const bool hid = m_shooterShown && !shown;
    m_shooterShown = shown;
    const bool rested = !world().tweens().IsTweening(transform());
    if (rested && m_sent && (hid || ShooterGone()))
    {
        pool().Recycle(gameObject());
    }
}

void BuletBossSt5::OnDisable()
{
    // Tweens outlive a deactivation: a pooled shell must not carry its old path into its next life.
    world().tweens().Kill(transform());
    m_shooter = pf::ObjectHandle();
    m_sent = false;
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
