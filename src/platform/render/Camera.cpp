/*
 * Maps world points to viewport fractions and back, centred on the object's position: at
 * orthographicSize 5, a point 5 above the centre gets y = 5/10 + 0.5 = 1.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"

namespace pf
{

Vec2 Camera::position() const
{
    return transform().position();
}

Vec2 Camera::WorldToViewport(Vec2 world) const
{
    Vec2 c = position();
    return {(world.x - c.x) / (2.0f * HalfWidth()) + 0.5f,
            (world.y - c.y) / (2.0f * orthographicSize) + 0.5f};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const
{
    Vec2 c = position();
    return {c.x + (viewport.x - 0.5f) * 2.0f * HalfWidth(),
            c.y + (viewport.y - 0.5f) * 2.0f * orthographicSize};
}

} // namespace pf
