#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

class IPlayerController;
class JoytickControl;

// The scene's binding of the joystick's events to the soldier: its JoytickMove hands the joystick's
// angle to the player's JoytickMove (the joystick is the listener's argument), its EndMove ends the move.
class JoytickListener : public pf::Behaviour
{
public:
    JoytickControl* Joytick = nullptr;
    IPlayerController* Player = nullptr; // empty: the living player

    JoytickListener();
    void JoytickMove();
    void EndMove();

    static void Register(pf::Registry& registry);

private:
    IPlayerController* player() const;
};

} // namespace game
