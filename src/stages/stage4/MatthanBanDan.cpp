#include "stages/stage4/MatthanBanDan.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "player/BulletMove.h"

namespace game
{

void MatthanBanDan::OnTick()
{
    CountTimeAttack += time().deltaTime;
    if (CountTimeAttack < kPeriod)
    {
        return;
    }
    CountTimeAttack = 0.0f;
    Attack();
}

void MatthanBanDan::Attack()
{
    const IGameController* gc = IGameController::Instance;
    pf::Vec2 target;
    if (gc == nullptr || gc->Bullet == nullptr || !PlayerPosition(target))
    {
        return;
    }
    pf::GameObject* bullet = pool().Spawn(gc->Bullet);
    if (bullet != nullptr)
    {
        SoundShot();
    }
    if (auto* move = bullet != nullptr ? bullet->GetComponent<BulletMove>() : nullptr)
    {
        move->InitBulletMap2(Position() + pf::Vec2{0.0f, kMuzzleRise}, AimAngle(target));
    }
}

void MatthanBanDan::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
}

void MatthanBanDan::Register(pf::Registry& registry)
{
    RegisterEnemy<MatthanBanDan>(registry, "MatthanBanDan");
}

} // namespace game
