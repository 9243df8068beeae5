#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// A base room's look: the corridor's colour while the room is on (the deeper rooms darker), and its
// details (lamps, plates, machinery), shown until its core is gone.
class RoomTint : public pf::Behaviour
{
public:
    pf::Color color = pf::Color::White();
    pf::GameObject* Decor = nullptr; // the room's details
    pf::GameObject* Core = nullptr;  // its core: the details go with it, as the corridor moves on

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);
};

} // namespace game
