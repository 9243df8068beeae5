#pragma once

#include "enemies/BlinkCue.h"
#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A gun on stage 7's fortress gate: while the soldier is in the gate's yard it blinks and then fires an
// aimed shot, every 2.5 s. It can be shot down before the gate.
class BoxBoss7Attk : public IEnemyBasic
{
public:
    static constexpr float kRange = 18.0f; // fires while the soldier is this near (in x): the whole yard
    static constexpr float kPeriod = 2.5f; // seconds of nearness between two shots, the cue's included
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
    BlinkCue _cue;
};

} // namespace game
