#pragma once

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

#include <cstdint>

namespace pf
{

// The material a sprite is drawn with: a colour multiplied in and a texture offset
// (scrolling textures such as water; the offset is in texture widths/heights, wrapping).
struct Material
{
    Color color = Color::White();
    Vec2 textureOffset; // "_MainTex" offset
};

// Draws one sprite at its object's transform, in sorting order.
class SpriteRenderer : public Drawable
{
public:
    const Sprite* sprite = nullptr;
    bool flipX = false;
    Color color = Color::White();
    int sortingOrder = 0;
    Material material;
    // Drawn flashing (brightened toward white) while the world's frame count is below this.
    std::uint64_t flashUntil = 0;

    // The sprite's rectangle in world units, or an empty one at the position when there is no sprite.
    void GetBounds(Vec2& min, Vec2& max) const;
};

} // namespace pf
