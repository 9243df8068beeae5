/*
 * Drives a gun through shut, open and closed for good, leaving the distances, period and actions
 * to the derived class's overrides.
 */
#include "enemies/IEnemyGun.h"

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
    if (IsPast(distance, halfView))
    {
        Close();
        isClose = true;
        return;
    }
    // Opening takes a tick of its own, so the fire timer starts on the next one. Once open, the
    // gun keeps firing until IsPast holds, even beyond half a view.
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
    CountTimeAttack += time().deltaTime;
    if (CountTimeAttack >= FirePeriod())
    {
        CountTimeAttack = 0.0f;
        Fire();
    }
}

void IEnemyGun::OnTriggerEnter(pf::Collider& other)
{
    BlowUpOnFatalHit(other);
    IEnemyBasic::OnTriggerEnter(other);
}

} // namespace game
