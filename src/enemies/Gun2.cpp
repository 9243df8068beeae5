#include "enemies/Gun2.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace game
{

void Gun2::OnEnable()
{
    // A rise or sink left running by an earlier life must not finish on this one.
    world().tweens().Kill(transform());
    transform().SetLocalScale({1.0f, 0.0f});
    isClose = false;
    isActive = false;
    IEnemyBasic::OnEnable();
}

void Gun2::OnTick()
{
    pf::Vec2 player;
    if (isClose || !PlayerPosition(player))
    {
        return;
    }
    float distance = AxisDistance(player);
    float halfView = HalfView();
    if (distance >= halfView - 1.0f)
    {
        world().tweens().ScaleY(transform(), 0.0f, 0.5f).OnComplete(this, &Gun2::Sunk);
        isClose = true;
        return;
    }
    if (std::fabs(distance) <= halfView && !isActive)
    {
        world().tweens().ScaleY(transform(), 1.0f, 0.5f);
        isActive = true;
        return;
    }
    if (!isActive)
    {
        return;
    }
    CountTimeAttack += time().deltaTime;
    if (CountTimeAttack >= kBurstPeriod)
    {
        CountTimeAttack = 0.0f;
        StartRoutine(Attack());
    }
}

void Gun2::Sunk()
{
    gameObject()->SetActive(false);
}

pf::Routine Gun2::Attack()
{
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

void Gun2::OnTriggerEnter(pf::Collider& other)
{
    BlowUpOnFatalHit(other);
    IEnemyBasic::OnTriggerEnter(other);
}

void Gun2::Register(pf::Registry& registry)
{
    RegisterEnemy<Gun2>(registry, "Gun2")
        .Field("Angle", &Gun2::Angle)
        .Field("Direct", &Gun2::Direct)
        .Field("CountTimeAttack", &Gun2::CountTimeAttack)
        .Field("isClose", &Gun2::isClose)
        .Field("isActive", &Gun2::isActive);
}

} // namespace game
