#pragma once

#include "enemies/IEnemyBasic.h"

namespace game
{

// The hiding sniper: pops up from cover and fires single level shots at the player. Killable only
// when its template gives it no hit points, and then by the first thing that touches it.
class EnemyNupBan : public IEnemyBasic
{
public:
    static constexpr float kRange = 8.0f;
    static constexpr float kShotPeriod = 2.0f;

    float CountTimeAttack = 0.0f;
    float* RunClock() override { return &CountTimeAttack; }
    bool IsFacingRight = true;

    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    float angle() const { return Angle; }

    static void Register(pf::Registry& registry);

private:
    pf::Routine Attack();
    pf::Routine CreateBullet();

    float Angle = 0.0f;
};

} // namespace game
