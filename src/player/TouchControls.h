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

// Hides the pictures of the on-screen controls while a gamepad is the last device used and shows them
// again at the next touch, key or click; the controls keep working underneath (the keys and the
// gamepad steer through the joystick).
class TouchControls : public pf::Behaviour
{
public:
    std::vector<pf::GameObject*> Visuals;

    void OnEnable() override;
    void OnTick() override;

    bool hidden() const { return m_hidden; }
    static void Register(pf::Registry& registry);

private:
    void Apply(bool hide);

    bool m_hidden = false;
};

} // namespace game
