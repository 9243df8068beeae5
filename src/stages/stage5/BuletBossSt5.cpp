#include "stages/stage5/BuletBossSt5.h"

#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace game
{

void BuletBossSt5::OnTick()
{
    const pf::Camera* cam = world().mainCamera();
    if (cam == nullptr)
    {
        return;
    }
    const pf::Vec2 c = cam->position();
    const float h = cam->orthographicSize;
    const float w = h * cam->aspect;
    const pf::Vec2 p = Position();
    if (p.y > c.y + h || p.x > c.x + w || p.x < c.x - w || p.y < c.y - h)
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
    pool().Recycle(gameObject());
}

void BuletBossSt5::Register(pf::Registry& registry)
{
    RegisterEnemy<BuletBossSt5>(registry, "BuletBossSt5");
}

} // namespace game
