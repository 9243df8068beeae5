/*
 * Measures how many cells the grid's largest sprite overhangs, so culling can widen its range by
 * that much.
 */
#include "platform/render/TileLayer.h"

#include <algorithm>
#include <cmath>

namespace pf
{

void TileGrid::MeasureReach()
{
    float most = 0.0f;
    Vec2 cell = cellSize();
    for (const TileCell& c : cells)
    {
        if (c.sprite == nullptr || c.sprite->pixelsPerUnit <= 0.0f)
        {
            continue;
        }
        const Sprite& s = *c.sprite;
        float ppu = s.pixelsPerUnit;
        float sw = static_cast<float>(s.w);
        float sh = static_cast<float>(s.h);
        // With one-unit cells, pivotY 54 at 27 pixels per unit gives 2, hence a reach of 3.
        most = std::max({most, std::max(s.pivotX, sw - s.pivotX) / ppu / std::max(cell.x, 1e-6f),
                         std::max(s.pivotY, sh - s.pivotY) / ppu / std::max(cell.y, 1e-6f)});
    }
    reach = static_cast<int>(std::ceil(most)) + 1;
}

} // namespace pf
