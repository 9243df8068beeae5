#pragma once

#include "enemies/IEnemyBasic.h"

#include <vector>

namespace pf
{
class Transform;
}

namespace game
{

// The rifleman: stands still, turns to the player and fires three-shot bursts in three stances.
class IEnemy1Attack : public IEnemyBasic
{
public:
    static constexpr float kRange = 7.0f;
    static constexpr float kBurstPeriod = 3.0f;

    // Muzzles for shots aimed up [0], level [1] and down [2]; offsets stored for the left-facing pose.
    std::vector<pf::Transform*> AttackPositions;
    float Angle = 0.0f;
    pf::Vec2 Direct;
    bool IsFacingRight = true;
    float CountTimeAttack = 0.0f;
    float* RunClock() override { return &CountTimeAttack; }

    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // The muzzle for a shot at angle degrees: the enemy's position plus the chosen child's offset.
    pf::Vec2 MuzzleFor(float angle) const;
    // The stance shown for a shot at angle degrees: "2" aiming up, "3" aiming down, "1" level.
    static const char* Stance(float angle);

    static void Register(pf::Registry& registry);

private:
    pf::Routine Attack();
    pf::Routine CreateBullet();
    void CallAngle();
};

} // namespace game
