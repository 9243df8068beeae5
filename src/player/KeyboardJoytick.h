#pragma once

#include "platform/Behaviour.h"

namespace game
{

// Stands in for the on-screen joystick: the arrow keys steer the soldier with the joystick's angles.
class KeyboardJoytick : public pf::Behaviour
{
public:
    void OnEnable() override;
    void OnTick() override;

    // The stick angle the held arrow keys give; false when none is held.
    static bool KeyAngle(bool up, bool down, bool left, bool right, float& angle);
};

} // namespace game
