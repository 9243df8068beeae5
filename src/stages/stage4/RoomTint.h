#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A stage-4 room's light: the corridor's colour while the room is on (the deeper rooms darker).
class RoomTint : public pf::Behaviour
{
public:
    pf::Color color = pf::Color::White();

    void OnEnable() override;

    static void Register(pf::Registry& registry);
};

} // namespace game
