#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Routine.h"

namespace pf
{
class Registry;
}

namespace game
{

// The snow-field cannon: while the soldier is within 7 units it fires straight left every 2 s.
class enemyPhaoSt5 : public IEnemyBasic
{
public:
    static constexpr float kRange = 7.0f;
    static constexpr float kInterval = 2.0f;

    float CountTimeAttack = 0.0f; // kept across activations
    float* RunClock() override { return &CountTimeAttack; }

    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine BanDan();
};

} // namespace game
