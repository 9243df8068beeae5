#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace pf
{

// Where things are drawn: the logical canvas, in canvas pixels with (0,0) at the top left.
// The renderer implements it over SDL; the UI and the world drawing go through it.
class DrawTarget
{
public:
    virtual ~DrawTarget() = default;

    // Draws a sprite with its pivot at (x, y), scaled by scale (1 = one sheet pixel per canvas pixel).
    virtual void DrawSprite(const Sprite& sprite, float x, float y, bool flipX, Color tint,
                            float scale = 1.0f, float rotationDegrees = 0.0f) = 0;
    // Draws a rectangle (w, h) of a sprite's sheet pixels stretched over a canvas rectangle.
    virtual void DrawSpriteStretched(const Sprite& sprite, float x, float y, float w, float h,
                                     Color tint) = 0;
    virtual void FillRect(float x, float y, float w, float h, Color color) = 0;
    virtual void DrawRect(float x, float y, float w, float h, Color color) = 0;
    virtual void DrawLine(float x0, float y0, float x1, float y1, Color color) = 0;
};

} // namespace pf
