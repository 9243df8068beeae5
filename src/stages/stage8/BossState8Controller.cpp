#include "stages/stage8/BossState8Controller.h"

#include "audio/SoundManagerController.h"
#include "game/ScreenShake.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace game
{

namespace
{

// The cluster the core goes up in, from its position, in order.
constexpr pf::Vec2 kBlasts[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}};

} // namespace

void BossState8Controller::OnEnable()
{
    IEnemyBasic::OnEnable();
    _killedByBullet = false;
    MarkBoss();
}

void BossState8Controller::OnTriggerEnter(pf::Collider& other)
{
    if (falling())
    {
        return;
    }
    // Once the hit points are gone, whatever touches the core next brings it down, after its fall.
    if (HpEnemy <= 0)
    {
        pf::GameObject* bullet = other.gameObject();
        _killedByBullet = IsPlayerBullet(*bullet);
        if (_killedByBullet)
        {
            pool().Recycle(bullet);
        }
        StartFall(kFallHalf, {0.5f, -0.5f});
        return;
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void BossState8Controller::Fallen()
{
    if (TimObj != nullptr)
    {
        TimObj->SetActive(false);
    }
    for (pf::Vec2 offset : kBlasts)
    {
        Explode(Position() + offset);
    }
    ScreenShake::Start(ScreenShake::kBlast);
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
    if (_killedByBullet)
    {
        Explode(Position());
        AwardKill();
    }
    gameObject()->SetActive(false);
}

void BossState8Controller::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState8Controller>(registry, "BossState8Controller")
        .Field("TimObj", &BossState8Controller::TimObj);
}

} // namespace game
