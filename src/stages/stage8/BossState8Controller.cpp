#include "stages/stage8/BossState8Controller.h"

#include "audio/SoundManagerController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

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
}

void BossState8Controller::OnTriggerEnter(pf::Collider& other)
{
    // Once the hit points are gone, whatever touches the core next brings it down.
    if (HpEnemy <= 0)
    {
        if (TimObj != nullptr)
        {
            TimObj->SetActive(false);
        }
        for (pf::Vec2 offset : kBlasts)
        {
            Explode(Position() + offset);
        }
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        gameObject()->SetActive(false);
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void BossState8Controller::Register(pf::Registry& registry)
{
    RegisterEnemy<BossState8Controller>(registry, "BossState8Controller")
        .Field("TimObj", &BossState8Controller::TimObj);
}

} // namespace game
