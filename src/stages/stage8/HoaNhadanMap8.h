#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A spitting plant of the hive: while the soldier is within 5 units it rears every 2 s and its
// "Attack" animation spits an aimed shot.
class HoaNhadanMap8 : public IEnemyBasic
{
public:
    static constexpr float kRange = 5.0f;     // straight-line distance to the soldier
    static constexpr float kRestAfter = 1.0f; // back to "Idle" this long after an attack

    float Angle = 0.0f;
    pf::Vec2 Direct;
    float CountTimeAttack = 0.0f;

    HoaNhadanMap8();
    void OnStart() override;
    void OnTick() override;

    // Called by the "Attack" animation: one aimed shot from the plant's centre.
    void CreateBullet();

    static void Register(pf::Registry& registry);

private:
    void CallAngle();

    float TimeAttack = 0.0f; // seconds between two attacks, set at the first frame
};

} // namespace game
