#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// Shows the on-screen controls only where a finger plays: they hide while a key or a gamepad is the
// last device used (and, on a desktop build, until a finger plays at all) and come back at the next
// touch, or a click of the mouse during play. The keys and the gamepad steer through the joystick
// underneath.
class TouchControls : public pf::Behaviour
{
public:
    std::vector<pf::GameObject*> Visuals;

    void OnEnable() override;
    void OnTick() override;

    bool hidden() const { return m_hidden; }
    static void Register(pf::Registry& registry);

private:
    bool ShouldHide();
    void Apply(bool hide);

    bool m_hidden = false;
    bool m_mousePlays = false; // the mouse pressed during play since the last key or gamepad press
};

} // namespace game
