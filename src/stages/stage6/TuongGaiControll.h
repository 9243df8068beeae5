#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A spiked wall of the energy zone: its spikes strike out while the player is close; it can be shot
// down.
class TuongGaiControll : public IEnemyBasic
{
public:
    static constexpr float kRange = 2.0f;

    TuongGaiControll();
    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // Called at the end of the "Attack" animation: the spikes draw back.
    void EndAttack();

    static void Register(pf::Registry& registry);
};

} // namespace game
