#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sg
{

// An RGBA picture, 8 bits a channel, rows top to bottom.
struct Rgba
{
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels; // w * h * 4
};

// Encodes with fixed settings and no time chunk, so equal pictures give equal bytes.
std::vector<uint8_t> EncodePng(const Rgba& image);
// Decodes an RGBA or RGB PNG; returns false when the bytes are not a PNG it can read.
bool DecodePng(const std::vector<uint8_t>& bytes, Rgba& out);

} // namespace sg
