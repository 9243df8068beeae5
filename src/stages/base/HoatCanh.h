#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace pf
{
class Registry;
}

namespace game
{

// The run from one base room into the next, on the stage's background: its "Background2" animation
// calls StartAni (a running figure takes the soldier's place and runs into the screen) and EndAni
// (the figure jumps); then the soldier is back and the next room's core, or the boss room, comes in.
class HoatCanh : public pf::Behaviour
{
public:
    HoatCanh();

    void StartAni();
    void EndAni();

    static void Register(pf::Registry& registry);

    static constexpr float kFigureY = -2.25f;
    static constexpr float kRunTime = 8.0f;
    static constexpr float kJumpTime = 0.8f;

private:
    pf::Routine RecyCleObj();
    // What follows the room just left: the next core, the boss section, or the win check.
    void NextRoom();

    pf::ObjectHandle obj; // the running figure, from StartAni to the end of the transition
};

} // namespace game
