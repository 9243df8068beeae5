/*
 * Takes a gun from shut to open to closed for good by the player's signed distance along the
 * scrolling axis, while subclasses supply the opening, closing and shots.
 */
#include "enemies/IEnemyGun.h"

#include "game/Cadence.h"
#include "platform/core/Time.h"

#include <cmath>

namespace game
{

void IEnemyGun::OnEnable()
{
    isActive = false;
    isClose = false;
    IEnemyBasic::OnEnable();
}

void IEnemyGun::OnTick()
{
    pf::Vec2 player;
    if (isClose || !PlayerPosition(player))
    {
        return;
    }
    const float distance = AxisDistance(player);
    const float halfView = HalfView();
    // Tested before opening, so a gun the player has already passed closes without ever opening;
    // isClose then holds until the next activation.
    if (IsPast(distance, halfView))
    {
        Close();
        isClose = true;
        return;
    }
    if (std::fabs(distance) <= halfView && !isActive)
    {
        Open();
        isActive = true;
        return;
    }
    if (!isActive)
    {
        return;
    }
    if (CadenceDue(CountTimeAttack, time().deltaTime, FirePeriod()))
    {
        Fire();
    }
}

void IEnemyGun::OnTriggerEnter(pf::Collider& other)
{
    BlowUpOnFatalHit(other);
    IEnemyBasic::OnTriggerEnter(other);
}

} // namespace game
