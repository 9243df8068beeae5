#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Animator;
class Registry;
} // namespace pf

namespace game
{

// A fire jet of the energy zone: it burns while the player is within 5 units and is off beyond.
class luaphun : public pf::Behaviour
{
public:
    static constexpr float kRange = 5.0f;

    void OnStart() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    pf::Animator* animator = nullptr;
};

} // namespace game
