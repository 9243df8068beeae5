#pragma once

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace pf
{

// One cell of a tile grid: the tile's sprite (nullptr for an empty cell) and whether it is mirrored.
struct TileCell
{
    const Sprite* sprite = nullptr;
    bool flipX = false;
};

// The tiles of a map layer, row by row from the top: cell (col, row) has its sprite's pivot at the
// middle of the cell's bottom edge, ((col + 0.5) * tileWidth, (row + 1) * tileHeight) map pixels from the
// layer's top-left corner (y down in the map, up in the world).
struct TileGrid
{
    int width = 0;
    int height = 0;
    float tileWidth = 27.0f; // map pixels
    float tileHeight = 27.0f;
    float mapPixelsPerUnit = 27.0f;
    std::vector<TileCell> cells;
    int reach = 1; // how many cells a tile's sprite may stick out of its own cell, for culling

    const TileCell& At(int col, int row) const { return cells[static_cast<std::size_t>(row * width + col)]; }
    // In the layer's own units (y up).
    Vec2 PivotOf(int col, int row) const
    {
        return {(static_cast<float>(col) + 0.5f) * tileWidth / mapPixelsPerUnit,
                -(static_cast<float>(row + 1) * tileHeight) / mapPixelsPerUnit};
    }
    Vec2 cellSize() const { return {tileWidth / mapPixelsPerUnit, tileHeight / mapPixelsPerUnit}; }
    // Works out reach from the sprites' sizes; call once the cells are filled in.
    void MeasureReach();
};

// A map's tile layer as one scene object: the renderer draws the tiles that fall inside the view straight
// from the grid, at the layer's sorting order, in row order.
class TileLayer : public Drawable
{
public:
    int sortingOrder = -100;

    const TileGrid* grid() const { return m_grid; }
    void SetGrid(const TileGrid* grid) { m_grid = grid; }

private:
    const TileGrid* m_grid = nullptr; // shared by every copy of the layer, owned by the content
};

} // namespace pf
