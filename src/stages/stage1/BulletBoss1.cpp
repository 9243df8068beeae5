/*
 * Ends a lobbed bullet in one of two ways: touching the lowest ground or the player recycles it
 * with an effect and a sound, while leaving the view recycles it silently. The launch velocity
 * comes from whoever spawns it, as in Boss_Gun1.
 */
#include "stages/stage1/BulletBoss1.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void BulletBoss1::OnTriggerEnter(pf::Collider& other)
{
    const pf::GameObject* o = other.gameObject();
    if (!o->CompareTag(tags::LandBottom) && !o->CompareTag(tags::Player))
    {
        return;
    }
    // Copied before the recycle, since from then on the object belongs to the pool and its
    // transform can no longer be relied on.
    const pf::Vec2 at = transform().position();
    const float rotation = transform().eulerZ();
    pool().Recycle(gameObject());
    if (IGameController::Instance != nullptr && IGameController::Instance->EffectNoCau != nullptr)
    {
        pool().Spawn(IGameController::Instance->EffectNoCau, at, rotation);
    }
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
}

void BulletBoss1::OnTick()
{
    pf::ViewRect view;
    // Without a main view there are no limits to test against, so the bullet is kept for this
    // tick.
    if (!FindMainView(world(), view))
    {
        return;
    }
    const pf::Vec2 p = transform().position();
    // No upper limit: a bullet lobbed above the view falls back into it.
    if (p.x > view.right() || p.x < view.left() || p.y < view.bottom())
    {
        pool().Recycle(gameObject());
    }
}

void BulletBoss1::Register(pf::Registry& registry)
{
    registry.Class<BulletBoss1>("BulletBoss1");
}

} // namespace game
