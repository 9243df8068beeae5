#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Animator;
class Collider;
class Registry;
} // namespace pf

namespace game
{

// A trident trap in a floor slot: it thrusts up when the player comes close, at most once every SpeedAtk
// seconds; it cannot be destroyed. Its collider harms only while the prongs are out.
class DinhbaControll : public pf::Behaviour
{
public:
    static constexpr float kRange = 3.0f;

    float SpeedAtk = 2.0f; // least seconds between two thrusts

    DinhbaControll();
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnTick() override;

    // Called by the "Attack" animation: the prongs are out (Strike) and back in, at rest (EndAttack).
    void Strike();
    void EndAttack();

    float sinceThrust() const { return _time; }

    static void Register(pf::Registry& registry);

private:
    float _time = 0.0f; // seconds since the last thrust; kept across activations
    pf::Animator* animator = nullptr;
    pf::Collider* prongs = nullptr;
};

} // namespace game
