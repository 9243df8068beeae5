// Sprite sheets (assets/sprites/*.json beside their PNG): the frames and clips, read without a renderer.
#include "FuzzScratch.h"

#include "platform/render/PixelFont.h"
#include "platform/render/SpriteAtlas.h"

#include <filesystem>
#include <utility>

namespace
{
std::string s_sheet;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every shipped image beside the fuzzed sheet, so that its "image" can name any of them.
    namespace fs = std::filesystem;
    fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::Get();
    for (const char* folder : {"sprites", "font"})
    {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(fuzz::ShippedAssets()) / folder, ec))
        {
            if (entry.path().extension() == ".png")
            {
                scratch.Link("sheets/" + entry.path().filename().string(), entry.path().string());
            }
        }
    }
    s_sheet = scratch.dir() + "/sheets/fuzz.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzScratch::Get().Write("sheets/fuzz.json", data, size);
    pf::SpriteAtlas atlas;
    std::string error;
    if (!atlas.Load(s_sheet, nullptr, error))
    {
        fuzz::CheckErrorLine(error);
        return 0;
    }
    pf::PixelFont font;
    font.LoadGlyphs(std::as_const(atlas));
    return 0;
}
