#pragma once

#include <utility>
#include <vector>

namespace game
{

// The clocks that the stages' objects keep across their activations (a turret's time toward its next
// shot, a spawner's toward its next soldier), each remembered with the value the map or template gave
// it, and all put back to those values when a run is begun anew: the stage then plays as in a new game.
class RunClocks
{
public:
    // In OnCreate, once the object's fields are read: its clock as built.
    static void Keep(float& clock);
    // In OnDestroy.
    static void Forget(float& clock);
    // Every kept clock back to its value as built.
    static void Restart();

private:
    static std::vector<std::pair<float*, float>> s_clocks;
};

} // namespace game
