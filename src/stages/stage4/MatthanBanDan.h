#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A stage-4 wall eye: it fires an aimed shot at the player every 2.2 seconds while it is open.
class MatthanBanDan : public IEnemyBasic
{
public:
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    void Attack();

    static void Register(pf::Registry& registry);

    static constexpr float kPeriod = 2.2f;
    static constexpr float kMuzzleRise = 0.25f;

private:
    float CountTimeAttack = 0.0f; // toward the next shot; kept across activations
    float* RunClock() override { return &CountTimeAttack; }
};

} // namespace game
