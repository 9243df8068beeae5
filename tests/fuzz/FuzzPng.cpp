// Image files (the sprite sheets' and tilesets' PNGs): decoded as every run decodes them.
#include "FuzzScratch.h"

#include "platform/render/PngImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

namespace
{
// Images larger than this are decoded by the same code as smaller ones, only slower, and their pixels
// (up to 16 MB an image) fill the sanitizer's memory within minutes: the target leaves them out, apart from
// the sizes the decoder refuses before it makes any pixels.
constexpr std::uint32_t kLargestFuzzed = 512;

std::uint32_t HeaderSide(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    if (size < at + 4)
    {
        return 0;
    }
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
           (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint32_t side = std::max(HeaderSide(data, size, 16), HeaderSide(data, size, 20));
    if (side > kLargestFuzzed && side <= std::uint32_t(pf::PngImage::kMaxSide))
    {
        return 0;
    }
    pf::PngImage image;
    std::string error;
    if (!image.Decode(data, size, error))
    {
        // The line goes after the image's path in a line of at most 160 characters.
        fuzz::CheckErrorLine(error);
        if (error.size() > 100)
        {
            std::fprintf(stderr, "fuzz: an image's error of %zu characters: %s\n", error.size(),
                         error.c_str());
            std::abort();
        }
        return 0;
    }
    // What decoded is what the game draws from: a size it allows, every pixel there.
    const std::size_t w = static_cast<std::size_t>(image.width());
    const std::size_t h = static_cast<std::size_t>(image.height());
    if (w == 0 || h == 0 || w > pf::PngImage::kMaxSide || h > pf::PngImage::kMaxSide ||
        image.pixels().size() != w * h * 4)
    {
        std::fprintf(stderr, "fuzz: a %zux%zu image came with %zu bytes of pixels\n", w, h,
                     image.pixels().size());
        std::abort();
    }
    return 0;
}
