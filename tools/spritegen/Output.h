#pragma once

#include "Png.h"
#include "Sheet.h"

#include <string>
#include <vector>

namespace sg
{

// Where each exported frame sits in the sheet's picture.
struct Placement
{
    const Frame* frame = nullptr;
    int x = 0;
    int y = 0;
};

// The files one source turns into: a picture and its index (atlas .json or Tiled .tsj).
struct Outputs
{
    Rgba image;
    std::vector<uint8_t> png;
    std::string indexName; // e.g. "soldier.json" or "jungle.tsj"
    std::string indexText;
};

// Lays out the exported frames (a grid for tilesets, rows of frames otherwise) and writes both files' bytes.
Outputs BuildOutputs(const Sheet& sheet);
// Scales a picture by a whole number onto a grey checkerboard, for looking at pixel art.
Rgba Preview(const Rgba& image, int scale);

} // namespace sg
