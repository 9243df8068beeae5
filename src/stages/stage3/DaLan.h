#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Animator;
class CircleCollider;
class Registry;
class Rigidbody;
} // namespace pf

namespace game
{

// The rolling rock of the waterfall: it trembles where it was let go, then falls, bouncing off every
// ledge on its way, until it drops below the view or is shot down.
class DaLan : public IEnemyBasic
{
public:
    static constexpr float kPause = 0.2f;
    static constexpr float kTremble = 1.5f;
    static constexpr float kBounce = 3.0f;
    static constexpr float kUntouchable = 0.8f;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine Shake(float shake);
    pf::Routine ColiderActive();

    pf::CircleCollider* colider = nullptr;
    pf::Animator* _ani = nullptr;
    pf::Rigidbody* _rigidbody = nullptr;
};

} // namespace game
