/*
 * Moves a shell each tick along a stored vector, which the launcher sets through one of the two
 * Init calls. A shell returns to the pool when a tick finds it outside the main view, or when a
 * player bullet hits it and no hit points remain.
 */
#include "stages/stage2/BuletBoss2.h"

#include "game/MainView.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

namespace
{

constexpr float kDegToRad = 0.017453292f;

} // namespace

void BuletBoss2::Init(float angle)
{
    transform().SetEulerZ(angle);
    const float a = angle * kDegToRad;
    // The length is 4 because OnTick covers half the vector per second: -90 degrees gives about
    // {0, -4}, or 2 units per second downward.
    Direct = {std::cos(a) * 4.0f, std::sin(a) * 4.0f};
}

void BuletBoss2::Init2()
{
    const IPlayerController* player = IPlayerController::Instance;
    const pf::Vec2 target = player != nullptr ? player->transform().position() : pf::Vec2{};
    // Left unnormalised, so distance sets the speed: a player 6 units away gives 3 units per
    // second.
    Direct = target - transform().position();
}

void BuletBoss2::OnTick()
{
    const float dt = time().deltaTime;
    transform().SetPosition(transform().position() + Direct * (dt * 0.5f));
    pf::ViewRect view;
    if (!FindMainView(world(), view))
    {
        return;
    }
    if (view.Outside(transform().position()))
    {
        pool().Recycle(gameObject());
    }
}

void BuletBoss2::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    Explode(transform().position() + pf::Vec2{0.0f, -0.5f});
    pool().Recycle(gameObject());
}

void BuletBoss2::Register(pf::Registry& registry)
{
    RegisterEnemy<BuletBoss2>(registry, "BuletBoss2");
}

} // namespace game
