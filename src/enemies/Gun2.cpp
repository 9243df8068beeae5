/*
 * Raises a cannon by stretching its height from zero, fires bursts and flattens it again. Fire
 * starts Attack, which launches three CreateBullet routines; each aims afresh and gives up its own
 * shot if the player is outside the cannon's sectors. Sinking ends with the object switched off.
 */
#include "enemies/Gun2.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game
{

void Gun2::OnEnable()
{
    // A rise or sink left running by an earlier life must not finish on this one.
    world().tweens().Kill(transform());
    // Zero height hides the cannon until Open stretches it.
    transform().SetLocalScale({1.0f, 0.0f});
    IEnemyGun::OnEnable();
}

void Gun2::Open()
{
    world().tweens().ScaleY(transform(), 1.0f, 0.5f);
}

void Gun2::Close()
{
    // Switching off waits for the tween's end; doing it at once would cut the sinking short.
    world().tweens().ScaleY(transform(), 0.0f, 0.5f).OnComplete(this, &Gun2::Sunk);
}

void Gun2::Fire()
{
    StartRoutine(Attack());
}

void Gun2::Sunk()
{
    gameObject()->SetActive(false);
}

pf::Routine Gun2::Attack()
{
    // Aims fall 0.2, 0.4 and 0.6 seconds after Fire and each shot 0.2 later, so the burst is over
    // well within the 2.2 second period.
    co_await pf::Wait(0.2f);
    StartRoutine(CreateBullet());
    co_await pf::Wait(0.2f);
    StartRoutine(CreateBullet());
    co_await pf::Wait(0.2f);
    StartRoutine(CreateBullet());
}

const char* Gun2::Sector(float a, float& fired)
{
    if (a > 105.0f && a <= 135.0f)
    {
        fired = 120.0f;
        return "Gun2_2";
    }
    if (a > 135.0f && a <= 160.0f)
    {
        fired = 150.0f;
        return "Gun2_1";
    }
    if (a > 160.0f || a <= -160.0f)
    {
        fired = -180.0f;
        return "Gun2";
    }
    return nullptr;
}

pf::Routine Gun2::CreateBullet()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        co_return;
    }
    Direct = player - Position();
    Angle = AimAngle(player);
    // The aim goes in by value, so writing the result into the same variable is harmless: 140
    // comes back as 150. With no sector, Angle keeps the raw aim.
    const char* state = Sector(Angle, Angle);
    if (state == nullptr)
    {
        co_return;
    }
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play(state);
    }
    co_await pf::Wait(0.2f);
    FireBullet(Position() + pf::Vec2{0.0f, 0.5f}, Angle);
}

void Gun2::Register(pf::Registry& registry)
{
    RegisterGun<Gun2>(registry, "Gun2");
}

} // namespace game
