#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pf
{

// The view onto the world: an orthographic camera centred on its object's position.
class Camera : public Component
{
public:
    float orthographicSize = 5.0f; // half the visible height, in world units
    float aspect = 16.0f / 9.0f;

    float HalfWidth() const { return orthographicSize * aspect; }
    Vec2 position() const;
    // A world point's place on the view: (0,0) bottom left, (1,1) top right.
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
};

} // namespace pf
