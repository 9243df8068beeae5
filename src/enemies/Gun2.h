#pragma once

#include "enemies/IEnemyBasic.h"

namespace game
{

// The pop-up cannon: rises from the ground when the player comes near, fires three-shot bursts only to
// the left and upper left, and sinks away for good once the player has passed.
class Gun2 : public IEnemyBasic
{
public:
    static constexpr float kBurstPeriod = 2.2f;

    float Angle = 0.0f;
    pf::Vec2 Direct;
    float CountTimeAttack = 0.0f;
    bool isClose = false;
    bool isActive = false;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // The sector of an aim angle: its animation state and the angle fired, or nullptr for no shot.
    static const char* Sector(float aim, float& fired);

    static void Register(pf::Registry& registry);

private:
    pf::Routine Attack();
    pf::Routine CreateBullet();
    void Sunk();
};

} // namespace game
