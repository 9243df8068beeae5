#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A gun on stage 7's fortress gate: while the soldier is near it fires an aimed shot every 4 s.
// It can be shot down before the gate.
class BoxBoss7Attk : public IEnemyBasic
{
public:
    static constexpr float kRange = 5.0f;  // fires while the soldier is this near (in x)
    static constexpr float kPeriod = 4.0f; // seconds of nearness between two shots
    static constexpr pf::Vec2 kMuzzle = {0.0f, 0.5f};

    float Angle = 0.0f;
    pf::Vec2 Direct;
    bool IsFacingRight = true;
    float CountTimeAttack = 0.0f;

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    void CallAngle();
    void CreateBullet();
};

} // namespace game
