/*
 * Gives callers the rectangle the main camera shows; where there is no such camera, MainView falls
 * back on a default camera's size around the origin.
 */
#include "game/MainView.h"

#include "platform/core/World.h"

namespace game
{

bool FindMainView(const pf::World& world, pf::ViewRect& view)
{
    const pf::Camera* cam = world.mainCamera();
    if (cam == nullptr)
    {
        return false;
    }
    view = cam->View();
    return true;
}

pf::ViewRect MainView(const pf::World& world)
{
    pf::ViewRect view;
    if (FindMainView(world, view))
    {
        return view;
    }
    const pf::Camera fallback;
    return {{0.0f, 0.0f}, fallback.HalfWidth(), fallback.orthographicSize};
}

} // namespace game
