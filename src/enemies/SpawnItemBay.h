#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>

namespace pf
{
class Registry;
}

namespace game
{

// A marker in the stage: when the player touches it, a weapon capsule carrying Loaidan sets off from
// half a view behind it, and the marker is spent.
class SpawnItemBay : public pf::Behaviour
{
public:
    std::uint8_t Loaidan = 1;

    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);
};

} // namespace game
