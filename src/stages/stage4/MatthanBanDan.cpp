/*
 * Fires one aimed shot from just above the eye's position each time CadenceDue says its clock has
 * come round.
 */
#include "stages/stage4/MatthanBanDan.h"

#include "game/Cadence.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"

namespace game
{

void MatthanBanDan::OnTick()
{
    if (!CadenceDue(CountTimeAttack, time().deltaTime, kPeriod))
    {
        return;
    }
    Attack();
}

void MatthanBanDan::Attack()
{
    pf::Vec2 target;
    // With no player to aim at, this turn's shot is dropped, and the next try waits for CadenceDue
    // again.
    if (!PlayerPosition(target))
    {
        return;
    }
    FireBullet(Position() + pf::Vec2{0.0f, kMuzzleRise}, AimAngle(target), nullptr, ShotSpeed::Room);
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
