// Stage maps (assets/stages/*.tmj, Tiled): one map per run, with the shipped tilesets and Tiled object
// templates beside it and no game templates, so a run reads the map and the few small files it names.
#include "FuzzContent.h"
#include "FuzzScratch.h"

namespace
{
std::string s_assets;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzContent::Get();
    fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::Get();
    s_assets = scratch.Folder("map");
    scratch.Folder("map/templates");
    scratch.Link("map/tiles", fuzz::ShippedAssets() + "/tiles");
    scratch.Link("map/stages/templates", fuzz::ShippedAssets() + "/stages/templates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzScratch::Get().Write("map/stages/fuzz.tmj", data, size);
    fuzz::FuzzContent& shared = fuzz::FuzzContent::Get();
    pf::Content content(shared.registry(), shared.assets());
    bool loaded = content.LoadMap(s_assets, "stages/fuzz.tmj");
    shared.Finish(content, loaded, nullptr);
    return 0;
}
