#pragma once

#include "enemies/IEnemyGun.h"

namespace game
{

// The pop-up cannon: rises from the ground when the player comes near, fires three-shot bursts only to
// the left and upper left, and sinks away for good once the player has passed.
class Gun2 : public IEnemyGun
{
public:
    static constexpr float kBurstPeriod = 2.2f;

    void OnEnable() override;

    // The sector of an aim angle: its animation state and the angle fired, or nullptr for no shot.
    static const char* Sector(float aim, float& fired);

    static void Register(pf::Registry& registry);

protected:
    // It starts sinking a view's half less one unit past.
    bool IsPast(float distance, float halfView) const override { return distance >= halfView - 1.0f; }
    float FirePeriod() const override { return kBurstPeriod; }
    void Open() override;
    void Close() override;
    void Fire() override;

private:
    pf::Routine Attack();
    pf::Routine CreateBullet();
    void Sunk();
};

} // namespace game
