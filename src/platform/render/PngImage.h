#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf
{

// One image file of the game (a sprite sheet's, a tileset's) decoded to 8-bit RGBA pixels, rows top to
// bottom. Every run decodes its images, with a window or without, so a broken file fails the same way in
// both, in one line.
class PngImage
{
public:
    // The game's sheets are a few hundred pixels a side, and older phones draw no texture past 2048: a
    // header that asks for more is refused before any pixels are made.
    static constexpr int kMaxSide = 2048;
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Decodes a PNG held in memory. False with what is wrong in error (short and printable, no path).
    // Without keepPixels it is decoded and checked all the same but only its size is kept (pixels()
    // stays empty), as a run without a window needs.
    bool Decode(const std::uint8_t* data, std::size_t size, std::string& error, bool keepPixels = true);
    // Reads and decodes a file; error names the file.
    bool Load(const std::string& path, std::string& error, bool keepPixels = true);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace pf
