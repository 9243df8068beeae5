#pragma once

#include "stages/stage4/RoomTweenSoldier.h"

namespace pf
{
class Registry;
}

namespace game
{

// Stage 4's rifleman: after his delay he steps out, runs one unit toward the middle of the room, fires
// twice 10 degrees off the line to the player, and runs five units on and out.
class enemyState4 : public RoomTweenSoldier
{
public:
    enemyState4();

    // Starts one more pair of shots (for an animation event).
    void EnemyDoAttack();

    static void Register(pf::Registry& registry);

    static constexpr float kStepIn = 1.0f;
    static constexpr float kStepInTime = 1.0f;
    static constexpr float kAimDelay = 3.0f;
    static constexpr float kShotGap = 1.0f;
    static constexpr float kLean = 10.0f; // degrees counter-clockwise of the straight line
    static constexpr float kRunOut = 5.0f;
    static constexpr float kRunOutTime = 6.0f;

protected:
    pf::Routine Xuly() override;

private:
    pf::Routine CreateBullet();
    void Fire();
    void PlayAttack();
};

} // namespace game
