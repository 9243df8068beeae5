// Image files (the sprite sheets' and tilesets' PNGs): decoded as every run decodes them.
#include "FuzzScratch.h"

#include "platform/render/PngImage.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pf::PngImage image;
    std::string error;
    if (!image.Decode(data, size, error))
    {
        fuzz::CheckErrorLine(error);
        return 0;
    }
    // What decoded is what the game draws from: a size it allows, every pixel there.
    const std::size_t w = static_cast<std::size_t>(image.width());
    const std::size_t h = static_cast<std::size_t>(image.height());
    if (w == 0 || h == 0 || w > pf::PngImage::kMaxSide || h > pf::PngImage::kMaxSide ||
        image.pixels().size() != w * h * 4)
    {
        std::fprintf(stderr, "fuzz: a %zux%zu image came with %zu bytes of pixels\n", w, h, image.pixels().size());
        std::abort();
    }
    return 0;
}
