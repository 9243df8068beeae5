/*
 * Fires a fan by spawning four pellets from the pool and launching them around the angle given to
 * this bullet, which then launches itself as the centre shot. A pellet that cannot be spawned is
 * left out and the rest still fly.
 */
#include "player/Bullet5.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"

namespace game
{

namespace
{

constexpr float kCentreRoomSpeed = 2.8f;

} // namespace

BulletMove* Bullet5::SpawnPellet()
{
    pf::GameObject* pellet = pool().Spawn(BulletTemplate, {0.0f, 0.0f}, 0.0f);
    return pellet != nullptr ? pellet->GetComponent<BulletMove>() : nullptr;
}

void Bullet5::InitBullet(pf::Vec2 position, float angle)
{
    for (float offset : {-8.0f, -16.0f, 8.0f, 16.0f})
    {
        if (BulletMove* pellet = SpawnPellet())
        {
            // The non-virtual launch keeps a pellet from fanning out again, whatever its class. At
            // angle 90 they fly at 82, 74, 98 and 106.
            pellet->InitBullet2(position, angle + offset);
        }
    }
    BulletMove::InitBullet(position, angle);
}

void Bullet5::InitMap2(pf::Vec2 position, float angle)
{
    for (float offset : {-4.0f, -6.0f, 4.0f, 6.0f})
    {
        if (BulletMove* pellet = SpawnPellet())
        {
            pellet->InitBulletMap2(position, angle + offset);
        }
    }
    Launch(position, angle, kCentreRoomSpeed);
}

void Bullet5::Register(pf::Registry& registry)
{
    BulletMove::RegisterFields(registry.Class<Bullet5>("Bullet5"))
        .Field("BulletTemplate", &Bullet5::BulletTemplate);
}

} // namespace game
