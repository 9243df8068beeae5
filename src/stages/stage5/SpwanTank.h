#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

// A tank marker of the snow field: the soldier's "checkin" probe running into it locks the screen and
// brings in a tank from where the marker stands; the marker is spent.
class SpwanTank : public pf::Behaviour
{
public:
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);
};

} // namespace game
