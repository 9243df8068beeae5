/*
 * Works out a sprite's world rectangle from its pixel size, pivot, scale and flip; rotation plays
 * no part.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace pf
{

void SpriteRenderer::GetBounds(Vec2& min, Vec2& max) const
{
    Vec2 p = transform().position();
    if (sprite == nullptr || sprite->pixelsPerUnit <= 0.0f)
    {
        min = p;
        max = p;
        return;
    }
    Vec2 s = transform().lossyScale();
    float ppu = sprite->pixelsPerUnit;
    // Pivot is from the top left in pixels; world y is up.
    float left = -sprite->pivotX / ppu;
    float right = (static_cast<float>(sprite->w) - sprite->pivotX) / ppu;
    float top = sprite->pivotY / ppu;
    float bottom = -(static_cast<float>(sprite->h) - sprite->pivotY) / ppu;
    if (flipX)
    {
        // Mirrors the span about the pivot: width 32, pivotX 8 and 16 pixels per unit give
        // -0.5..1.5, flipped -1.5..0.5.
        std::swap(left, right);
        left = -left;
        right = -right;
    }
    float x0 = p.x + left * s.x;
    float x1 = p.x + right * s.x;
    float y0 = p.y + bottom * s.y;
    float y1 = p.y + top * s.y;
    // A negative scale reverses an axis, so the edges are sorted again.
    min = {std::min(x0, x1), std::min(y0, y1)};
    max = {std::max(x0, x1), std::max(y0, y1)};
}

} // namespace pf
