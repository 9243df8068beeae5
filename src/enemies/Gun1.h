#pragma once

#include "enemies/IEnemyGun.h"

namespace game
{

// The wall turret: opens when the player comes within half a view, turns through twelve aim sectors,
// fires every `time` seconds and closes for good once the player is half a view past it.
class Gun1 : public IEnemyGun
{
public:
    float time = 1.0f; // seconds between shots

    void OnEnable() override;

    // The sector of an aim angle: its animation state and the angle actually fired.
    static const char* Sector(float aim, float& fired);

    static void Register(pf::Registry& registry);

protected:
    bool IsPast(float distance, float halfView) const override { return distance > halfView; }
    float FirePeriod() const override { return time; }
    void Open() override;
    void Close() override;
    void Fire() override;

private:
    pf::Routine CreateBullet();
    void CallAngle();
};

} // namespace game
