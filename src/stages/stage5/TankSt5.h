#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Routine.h"

namespace pf
{
class Registry;
}

namespace game
{

// The snow-field tank: it rolls in to just left of the locked screen's centre and shells the soldier
// down and to the left until it is destroyed, which frees the scroll again.
class TankSt5 : public IEnemyBasic
{
public:
    static constexpr float kApproach = 7.0f;
    static constexpr float kFireInterval = 0.8f;
    static constexpr float kFireAngle = -150.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

private:
    void Arrived();
    pf::Routine BanDan();
};

} // namespace game
