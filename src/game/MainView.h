#pragma once

#include "platform/render/Camera.h"

namespace pf
{
class World;
}

namespace game
{

// The view of the world's main camera: what is on the screen, for recycling what left it,
// spawning just outside it and placing the soldier in it.

// False without a main camera (view is left as it was): for what does nothing then.
bool FindMainView(const pf::World& world, pf::ViewRect& view);
// Without a main camera, a default camera's view around the origin.
pf::ViewRect MainView(const pf::World& world);

} // namespace game
