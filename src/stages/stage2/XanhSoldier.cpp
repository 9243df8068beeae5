/*
 * Handles hits on a soldier: first the possible item drop, then either the ordinary hit or his
 * death with effect, sound, optional score and return to the pool.
 */
#include "stages/stage2/XanhSoldier.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "stages/stage2/RoomItemDrop.h"

namespace game
{

void XanhSoldier::OnTriggerEnter(pf::Collider& other)
{
    DropRoomItem(*gameObject(), ID, HpEnemy, other, pool(), world().tweens());
    if (!IsPlayerBullet(*other.gameObject()))
    {
        return;
    }
    // Death takes a bullet that arrives with no points left; one that meets the last point is
    // still an ordinary hit.
    if (HpEnemy > 0)
    {
        IEnemyBasic::OnTriggerEnter(other);
        return;
    }
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EnemyDieEffect, Position());
    }
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
    if (m_awardsKill)
    {
        AwardKill();
    }
    pool().Recycle(gameObject());
}

} // namespace game
