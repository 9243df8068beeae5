/*
 * Flies a shell in a straight line at half of Direct per second until it is shot down or leaves
 * the main camera's view. Direct is set by Init or Init2 and not corrected in flight, so a spawned
 * shell has to be given its course before it ticks.
 */
#include "stages/base/BuletBoss2.h"

#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

void BuletBoss2::Init(float angle)
{
    transform().SetEulerZ(angle);
    const float a = angle * 0.017453292f;
    // Length 4, halved in OnTick, makes 2 units a second: an angle of 180 flies 2 units left each
    // second.
    Direct = pf::Vec2{std::cos(a), std::sin(a)} * 4.0f;
}

void BuletBoss2::Launch(pf::GameObject* shell, float angle)
{
    if (auto* b = shell != nullptr ? shell->GetComponent<BuletBoss2>() : nullptr)
    {
        b->Init(angle);
    }
}

void BuletBoss2::Aim(pf::GameObject* shell)
{
    if (auto* b = shell != nullptr ? shell->GetComponent<BuletBoss2>() : nullptr)
    {
        b->Init2();
    }
}

void BuletBoss2::Init2()
{
    // Where the soldier stands, shown or not; the origin without one.
    const IPlayerController* player = IPlayerController::Instance;
    const pf::Vec2 target = player != nullptr ? player->transform().position() : pf::Vec2{0.0f, 0.0f};
    // Left unnormalized on purpose of timing: a soldier 6 units away gives 3 units a second, one 2
    // units away gives 1. The shell is not turned, unlike in Init.
    Direct = target - Position();
}

void BuletBoss2::OnTick()
{
    pf::Transform& t = transform();
    const pf::Vec2 p = t.position() + Direct * time().deltaTime * 0.5f;
    t.SetPosition(p);
    const pf::Camera* cam = world().mainCamera();
    if (cam == nullptr)
    {
        return;
    }
    const pf::Vec2 c = cam->position();
    // Half the view's height: 5 with an aspect of 1.6 makes w = 8. Only the shell's centre is
    // tested.
    const float h = cam->orthographicSize;
    const float w = h * cam->aspect;
    if (p.y > c.y + h || p.x > c.x + w || p.x < c.x - w || p.y < c.y - h)
    {
        pool().Recycle(gameObject());
    }
}

void BuletBoss2::OnTriggerEnter(pf::Collider& other)
{
    // Goes first, because the test below reads the hit points and active state it leaves behind.
    IEnemyBasic::OnTriggerEnter(other);
    // A hit with no hit point left is the base's death, which has already put it back in the pool.
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0 || !gameObject()->activeSelf())
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    pool().Recycle(gameObject());
}

void BuletBoss2::Register(pf::Registry& registry)
{
    RegisterEnemy<BuletBoss2>(registry, "BuletBoss2");
}

} // namespace game
