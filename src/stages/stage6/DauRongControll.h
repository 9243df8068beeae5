#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// A dragon head set in a wall above the barrier it guards: while the player is near it spits an aimed
// fireball once every three seconds; shooting it down takes the barrier with it.
class DauRongControll : public IEnemyBasic
{
public:
    static constexpr float kRange = 8.0f;
    static constexpr float kIdleTime = 2.0f;  // of every cycle, before the attack
    static constexpr float kCycleTime = 3.0f; // the attack lasts the rest
    static constexpr pf::Vec2 kMouth = {-2.0f, -3.0f};

    pf::GameObject* TuongChan = nullptr; // the barrier

    DauRongControll();
    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // Called by the "Attack" animation: the fireball, aimed where the player stands.
    void SinhDan();

    float clock() const { return CountTimeAtk; }

    static void Register(pf::Registry& registry);

private:
    float CountTimeAtk = 0.0f; // the attack cycle's clock; kept across activations
    float* RunClock() override { return &CountTimeAtk; }
};

} // namespace game
