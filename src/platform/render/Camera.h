#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pf
{

// The part of the world a camera shows: a rectangle around its centre, in world units.
struct ViewRect
{
    Vec2 centre;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    float left() const { return centre.x - halfWidth; }
    float right() const { return centre.x + halfWidth; }
    float bottom() const { return centre.y - halfHeight; }
    float top() const { return centre.y + halfHeight; }
    // Whether a point lies beyond an edge (a point on an edge is still in view).
    bool Outside(Vec2 p) const { return p.x < left() || p.x > right() || p.y < bottom() || p.y > top(); }
};

// The view onto the world: an orthographic camera centred on its object's position.
class Camera : public Component
{
public:
    float orthographicSize = 5.0f; // half the visible height, in world units
    float aspect = 16.0f / 9.0f;
    // Moves the picture only, never the view the game plays by (a screen shake), in world units.
    Vec2 drawOffset;

    float HalfWidth() const { return orthographicSize * aspect; }
    Vec2 position() const;
    ViewRect View() const { return {position(), HalfWidth(), orthographicSize}; }
    // A world point's place on the view: (0,0) bottom left, (1,1) top right.
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
};

} // namespace pf
