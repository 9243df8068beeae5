#include "stages/stage4/LightbossM4.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace game
{

void LightbossM4::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (!IsPlayerBullet(*other.gameObject()) || HpEnemy > 0)
    {
        return;
    }
    Explode(Position() + pf::Vec2{0.0f, -0.5f});
    if (IGameController* gc = IGameController::Instance)
    {
        if (gc->sinhboss >= kLightsBeforeBoss)
        {
            if (gc->BossStateM4 != nullptr)
            {
                pool().Spawn(gc->BossStateM4);
            }
        }
        else
        {
            gc->sinhboss += 1;
        }
    }
    gameObject()->SetActive(false);
}

void LightbossM4::Register(pf::Registry& registry)
{
    RegisterEnemy<LightbossM4>(registry, "LightbossM4");
}

} // namespace game
